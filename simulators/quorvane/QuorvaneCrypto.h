// The simulated printer's signing key and its signatures: RSA of 1,024 bits
// with the public exponent 3, PKCS #1 v1.5 signatures over the SHA-256 digest,
// written as 256 upper-case hexadecimal digits. The key pair follows from a
// seed text, so every process (and every build) derives the same key for the
// same printer. Pure logic: no Windows calls.
#pragma once

#include <string>

namespace quorsim {

constexpr size_t kModulusDigits = 256;

struct PublicKey {
    std::string modulus;   // 256 hexadecimal digits
    std::string exponent;  // "03"
};

// The public key of the seed's key pair.
PublicKey PublicKeyOf(const std::string& seed);
// Signature of the bytes with the seed's private key; empty on failure.
std::string SignHex(const std::string& seed, const std::string& bytes);
// True when signatureHex is a valid signature of the bytes under the public key
// given as hexadecimal modulus and exponent.
bool VerifyHex(const std::string& bytes, const std::string& modulusHex,
               const std::string& exponentHex, const std::string& signatureHex);
// True when the text is a key of the accepted shape (hexadecimal, 1,024-bit
// modulus, odd exponent of at most 8 digits).
bool WellFormedKey(const std::string& modulusHex, const std::string& exponentHex);

// The maker's EAD key: one pair for every Quorvane printer, apart from each
// printer's own file key, that signs the EAD record of every file its DLLs
// generate. Its public half is printer-api/QuorvaneEadKey.h, which the
// programs carry to check those records; the private half follows from a
// seed that only this simulator holds.
PublicKey MakerEadKey();

// EAD record: "EAD" and the maker's signature of every byte before its line.
std::string EadLine(const std::string& content);
// Splits a file into its content and the hexadecimal signature of its final
// EAD line (a final line break after it allowed); false when there is none.
bool SplitEad(const std::string& file, std::string& content, std::string& signatureHex);

}  // namespace quorsim
