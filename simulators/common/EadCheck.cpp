// The checker's own reading of an EAD record: its own SHA-256 and modular
// arithmetic, sharing nothing with the simulators' signing, so that a record
// they sign wrongly cannot pass for one a maker's key verifies.
#include <cstdint>
#include <string>
#include <vector>

#include "FiscalCheck.h"

namespace fiscal {

namespace {

// ---------------------------------------------------------------- SHA-256 (FIPS 180-4)

uint32_t Rotate(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

std::string Sha256(const std::string& message) {
    static const uint32_t k[64] = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
        0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
        0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
        0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
        0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
        0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
        0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
        0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
        0xc67178f2};
    uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::string data = message + '\x80';
    while (data.size() % 64 != 56) data += '\0';
    const uint64_t bits = static_cast<uint64_t>(message.size()) * 8;
    for (int i = 7; i >= 0; --i) data += static_cast<char>(bits >> (i * 8));
    for (size_t block = 0; block < data.size(); block += 64) {
        uint32_t w[64];
        for (int i = 0; i < 16; ++i) {
            w[i] = 0;
            for (int b = 0; b < 4; ++b)
                w[i] = w[i] << 8 | static_cast<unsigned char>(data[block + i * 4 + b]);
        }
        for (int i = 16; i < 64; ++i) {
            const uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], x = h[7];
        for (int i = 0; i < 64; ++i) {
            const uint32_t t1 = x + (Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25)) +
                                ((e & f) ^ (~e & g)) + k[i] + w[i];
            const uint32_t t2 =
                (Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            x = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        const uint32_t add[8] = {a, b, c, d, e, f, g, x};
        for (int i = 0; i < 8; ++i) h[i] += add[i];
    }
    std::string digest;
    for (uint32_t word : h)
        for (int i = 3; i >= 0; --i) digest += static_cast<char>(word >> (i * 8));
    return digest;
}

// ---------------------------------------------------------------- numbers of many words

// Little-endian 32-bit words.
using Number = std::vector<uint32_t>;

void Trim(Number& n) {
    while (!n.empty() && n.back() == 0) n.pop_back();
}

// From big-endian bytes.
Number FromBytes(const std::string& bytes) {
    Number n((bytes.size() + 3) / 4, 0);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const size_t fromEnd = bytes.size() - 1 - i;
        n[fromEnd / 4] |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i]))
                          << (8 * (fromEnd % 4));
    }
    Trim(n);
    return n;
}

// To `size` big-endian bytes (the number fits).
std::string ToBytes(const Number& n, size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        const size_t word = i / 4;
        if (word < n.size()) bytes[size - 1 - i] = static_cast<char>(n[word] >> (8 * (i % 4)));
    }
    return bytes;
}

bool AtLeast(const Number& a, const Number& b) {
    if (a.size() != b.size()) return a.size() > b.size();
    for (size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) return a[i] > b[i];
    return true;
}

// a -= b, with a >= b.
void Subtract(Number& a, const Number& b) {
    int64_t borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int64_t d =
            static_cast<int64_t>(a[i]) - borrow - (i < b.size() ? static_cast<int64_t>(b[i]) : 0);
        borrow = d < 0;
        a[i] = static_cast<uint32_t>(d + (borrow << 32));
    }
    Trim(a);
}

Number Multiply(const Number& a, const Number& b) {
    Number product(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i) {
        uint64_t carry = 0;
        for (size_t j = 0; j < b.size(); ++j) {
            const uint64_t t = static_cast<uint64_t>(a[i]) * b[j] + product[i + j] + carry;
            product[i + j] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        product[i + b.size()] = static_cast<uint32_t>(carry);
    }
    Trim(product);
    return product;
}

// a mod m, bit by bit from the top.
Number Modulo(const Number& a, const Number& m) {
    Number rest;
    for (size_t bit = a.size() * 32; bit-- > 0;) {
        // rest = rest * 2 + the bit
        uint32_t carry = (a[bit / 32] >> (bit % 32)) & 1;
        for (uint32_t& word : rest) {
            const uint32_t next = word >> 31;
            word = word << 1 | carry;
            carry = next;
        }
        if (carry) rest.push_back(carry);
        if (AtLeast(rest, m)) Subtract(rest, m);
    }
    return rest;
}

// base ^ exponent mod m, by squaring.
Number Power(const Number& base, uint32_t exponent, const Number& m) {
    Number result = Modulo(Number{1}, m), square = Modulo(base, m);
    for (; exponent; exponent >>= 1) {
        if (exponent & 1) result = Modulo(Multiply(result, square), m);
        square = Modulo(Multiply(square, square), m);
    }
    return result;
}

bool Hexadecimal(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
}

std::string FromHex(const std::string& text) {
    std::string bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    return bytes;
}

}  // namespace

Faults CheckEad(const std::string& file, const std::string& modulusHex,
                const std::string& exponentHex) {
    constexpr size_t kBytes = 128;  // RSA of 1,024 bits
    Faults faults;
    if (modulusHex.size() != 2 * kBytes || !Hexadecimal(modulusHex) || exponentHex.size() > 8 ||
        !Hexadecimal(exponentHex)) {
        faults.push_back("the maker's key is not one of 1,024 bits");
        return faults;
    }
    // The last line, its CR LF after it; the content every byte before it.
    std::string text = file;
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        text.resize(text.size() - 2);
    const size_t start = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
    const std::string line = text.substr(start);
    if (line.size() != 3 + 2 * kBytes || line.compare(0, 3, "EAD") != 0 ||
        !Hexadecimal(line.substr(3))) {
        faults.push_back("the file does not end with an EAD record: " + line.substr(0, 20));
        return faults;
    }
    const Number modulus = FromBytes(FromHex(modulusHex));
    const Number signature = FromBytes(FromHex(line.substr(3)));
    if (AtLeast(signature, modulus)) {
        faults.push_back("the EAD signature is beyond the maker's modulus");
        return faults;
    }
    // PKCS #1 v1.5: 00 01, FF bytes, 00, SHA-256's DigestInfo and the digest of the content.
    static const char kDigestInfo[] =
        "\x30\x31\x30\x0d\x06\x09\x60\x86\x48\x01\x65\x03\x04\x02\x01\x05\x00\x04\x20";
    const std::string info(kDigestInfo, sizeof(kDigestInfo) - 1);
    const std::string digest = Sha256(file.substr(0, start));
    const std::string expected = std::string("\x00\x01", 2) +
                                 std::string(kBytes - 3 - info.size() - digest.size(), '\xFF') +
                                 '\0' + info + digest;
    const uint32_t exponent = static_cast<uint32_t>(std::stoul(exponentHex, nullptr, 16));
    if (ToBytes(Power(signature, exponent, modulus), kBytes) != expected)
        faults.push_back("the EAD record does not verify with the maker's key");
    return faults;
}

}  // namespace fiscal
