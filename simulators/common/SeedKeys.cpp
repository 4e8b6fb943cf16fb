#include "SeedKeys.h"

#include <mbedtls/bignum.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/md.h>
#include <mbedtls/rsa.h>
#include <mbedtls/sha256.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace simcommon {

namespace {

constexpr unsigned kKeyBits = 1024;
constexpr int kExponent = 3;
constexpr size_t kSignatureBytes = kKeyBits / 8;

// Entropy for the deterministic generator: SHA-256 of the seed and a counter.
struct SeedStream {
    std::string seed;
    unsigned counter = 0;
};

int SeedEntropy(void* context, unsigned char* output, size_t length) {
    SeedStream& stream = *static_cast<SeedStream*>(context);
    while (length > 0) {
        const std::string block = stream.seed + "#" + std::to_string(stream.counter++);
        unsigned char digest[32];
        mbedtls_sha256_ret(reinterpret_cast<const unsigned char*>(block.data()), block.size(),
                           digest, 0);
        const size_t n = length < sizeof(digest) ? length : sizeof(digest);
        std::memcpy(output, digest, n);
        output += n;
        length -= n;
    }
    return 0;
}

struct Generator {
    SeedStream stream;
    mbedtls_ctr_drbg_context drbg;
    bool ready = false;
    explicit Generator(const std::string& seed) {
        stream.seed = seed;
        mbedtls_ctr_drbg_init(&drbg);
        // Unchanged since the first simulated printer: every key derived before stays the same.
        static const unsigned char personal[] = "quorvane-simulated-printer";
        ready =
            mbedtls_ctr_drbg_seed(&drbg, SeedEntropy, &stream, personal, sizeof(personal) - 1) == 0;
    }
    ~Generator() { mbedtls_ctr_drbg_free(&drbg); }
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;
};

struct KeyPair {
    mbedtls_rsa_context rsa;
    bool ready = false;
    KeyPair() { mbedtls_rsa_init(&rsa, MBEDTLS_RSA_PKCS_V15, 0); }
    ~KeyPair() { mbedtls_rsa_free(&rsa); }
    KeyPair(const KeyPair&) = delete;
    KeyPair& operator=(const KeyPair&) = delete;
};

// Generating a key takes a moment: each process keeps the ones it made.
std::mutex g_keysMutex;
std::map<std::string, std::shared_ptr<KeyPair>> g_keys;

std::shared_ptr<KeyPair> KeyOf(const std::string& seed) {
    std::lock_guard<std::mutex> lock(g_keysMutex);
    std::shared_ptr<KeyPair>& key = g_keys[seed];
    if (!key) {
        key = std::make_shared<KeyPair>();
        Generator generator(seed);
        key->ready =
            generator.ready && mbedtls_rsa_gen_key(&key->rsa, mbedtls_ctr_drbg_random,
                                                   &generator.drbg, kKeyBits, kExponent) == 0;
    }
    return key;
}

void Digest(const std::string& bytes, unsigned char digest[32]) {
    mbedtls_sha256_ret(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest,
                       0);
}

std::string Hex(const unsigned char* data, size_t size) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

bool IsHex(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
}

bool FromHex(const std::string& text, std::vector<unsigned char>& bytes) {
    if (!IsHex(text) || text.size() % 2 != 0) return false;
    bytes.clear();
    for (size_t i = 0; i < text.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return true;
}

std::string MpiHex(const mbedtls_mpi& number, size_t digits) {
    std::vector<unsigned char> bytes(digits / 2);
    if (mbedtls_mpi_write_binary(&number, bytes.data(), bytes.size()) != 0) return std::string();
    return Hex(bytes.data(), bytes.size());
}

}  // namespace

PublicKey PublicKeyOf(const std::string& seed) {
    PublicKey key;
    const std::shared_ptr<KeyPair> pair = KeyOf(seed);
    if (!pair->ready) return key;
    mbedtls_mpi n, e;
    mbedtls_mpi_init(&n);
    mbedtls_mpi_init(&e);
    if (mbedtls_rsa_export(&pair->rsa, &n, nullptr, nullptr, nullptr, &e) == 0) {
        key.modulus = MpiHex(n, kModulusDigits);
        key.exponent = MpiHex(e, 2);
    }
    mbedtls_mpi_free(&n);
    mbedtls_mpi_free(&e);
    return key;
}

std::string SignBytes(const std::string& seed, const std::string& bytes) {
    const std::shared_ptr<KeyPair> pair = KeyOf(seed);
    if (!pair->ready) return std::string();
    unsigned char digest[32];
    Digest(bytes, digest);
    unsigned char signature[kSignatureBytes];
    // PKCS #1 v1.5 needs no randomness; the private operation's blinding does.
    Generator blinding(seed + "#blinding");
    std::lock_guard<std::mutex> lock(g_keysMutex);
    if (mbedtls_rsa_pkcs1_sign(&pair->rsa, mbedtls_ctr_drbg_random, &blinding.drbg,
                               MBEDTLS_RSA_PRIVATE, MBEDTLS_MD_SHA256, 32, digest, signature) != 0)
        return std::string();
    return std::string(reinterpret_cast<const char*>(signature), sizeof(signature));
}

std::string SignHex(const std::string& seed, const std::string& bytes) {
    const std::string signature = SignBytes(seed, bytes);
    return Hex(reinterpret_cast<const unsigned char*>(signature.data()), signature.size());
}

bool WellFormedKey(const std::string& modulusHex, const std::string& exponentHex) {
    if (modulusHex.size() != kModulusDigits || !IsHex(modulusHex)) return false;
    if (exponentHex.size() > 8 || !IsHex(exponentHex)) return false;
    return std::stoul(exponentHex, nullptr, 16) % 2 == 1 &&
           std::stoul(exponentHex, nullptr, 16) >= 3;
}

bool VerifyBytes(const std::string& bytes, const std::string& modulusHex,
                 const std::string& exponentHex, const std::string& signature) {
    std::vector<unsigned char> modulus, exponent;
    if (!WellFormedKey(modulusHex, exponentHex) || signature.size() != kSignatureBytes ||
        !FromHex(modulusHex, modulus) ||
        !FromHex(exponentHex.size() % 2 ? "0" + exponentHex : exponentHex, exponent))
        return false;
    KeyPair key;
    bool valid =
        mbedtls_rsa_import_raw(&key.rsa, modulus.data(), modulus.size(), nullptr, 0, nullptr, 0,
                               nullptr, 0, exponent.data(), exponent.size()) == 0 &&
        mbedtls_rsa_complete(&key.rsa) == 0 && mbedtls_rsa_get_len(&key.rsa) == kSignatureBytes;
    unsigned char digest[32];
    Digest(bytes, digest);
    valid = valid && mbedtls_rsa_pkcs1_verify(
                         &key.rsa, nullptr, nullptr, MBEDTLS_RSA_PUBLIC, MBEDTLS_MD_SHA256, 32,
                         digest, reinterpret_cast<const unsigned char*>(signature.data())) == 0;
    return valid;
}

bool VerifyHex(const std::string& bytes, const std::string& modulusHex,
               const std::string& exponentHex, const std::string& signatureHex) {
    std::vector<unsigned char> signature;
    return FromHex(signatureHex, signature) &&
           VerifyBytes(bytes, modulusHex, exponentHex,
                       std::string(signature.begin(), signature.end()));
}

std::string Sha256(const std::string& bytes) {
    unsigned char digest[32];
    Digest(bytes, digest);
    return std::string(reinterpret_cast<const char*>(digest), sizeof(digest));
}

std::string EadLineOf(const std::string& seed, const std::string& content) {
    const std::string signature = SignHex(seed, content);
    return signature.empty() ? std::string() : "EAD" + signature + "\r\n";
}

bool SplitEad(const std::string& file, std::string& content, std::string& signatureHex) {
    std::string text = file;
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        text.resize(text.size() - 2);
    else if (!text.empty() && text.back() == '\n')
        text.pop_back();
    const size_t lineStart =
        text.find_last_of('\n') == std::string::npos ? 0 : text.find_last_of('\n') + 1;
    const std::string line = text.substr(lineStart);
    if (line.size() != 3 + kModulusDigits || line.compare(0, 3, "EAD") != 0 ||
        !IsHex(line.substr(3)))
        return false;
    content = file.substr(0, lineStart);
    signatureHex = line.substr(3);
    return true;
}

}  // namespace simcommon
