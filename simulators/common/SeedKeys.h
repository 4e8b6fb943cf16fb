// The simulated printers' keys and signatures: RSA of 1,024 bits with the
// public exponent 3, PKCS #1 v1.5 signatures over the SHA-256 digest, written
// as 256 upper-case hexadecimal digits. A key pair follows from a seed text,
// so every process (and every build) derives the same key for the same seed:
// a printer's own file key from its serial number, a maker's EAD key from a
// seed only that maker's simulator holds. The EAD record that signs a text
// file is "EAD", the signature of every byte before its line, and CR LF.
// Pure logic: no Windows calls (Mbed TLS does the arithmetic).
#pragma once

#include <cstddef>
#include <string>

namespace simcommon {

constexpr size_t kModulusDigits = 256;

struct PublicKey {
    std::string modulus;   // 256 hexadecimal digits
    std::string exponent;  // "03"
};

// The public key of the seed's key pair.
PublicKey PublicKeyOf(const std::string& seed);
// Signature of the bytes with the seed's private key; empty on failure.
std::string SignHex(const std::string& seed, const std::string& bytes);
// The same as its 128 bytes.
std::string SignBytes(const std::string& seed, const std::string& bytes);
// True when signatureHex is a valid signature of the bytes under the public key
// given as hexadecimal modulus and exponent.
bool VerifyHex(const std::string& bytes, const std::string& modulusHex,
               const std::string& exponentHex, const std::string& signatureHex);
// The same with the signature as its bytes.
bool VerifyBytes(const std::string& bytes, const std::string& modulusHex,
                 const std::string& exponentHex, const std::string& signature);
// True when the text is a key of the accepted shape (hexadecimal, 1,024-bit
// modulus, odd exponent of at most 8 digits).
bool WellFormedKey(const std::string& modulusHex, const std::string& exponentHex);
// The SHA-256 digest of the bytes (32 bytes).
std::string Sha256(const std::string& bytes);

// The EAD record of a text signed with the seed's key; empty when it cannot be signed.
std::string EadLineOf(const std::string& seed, const std::string& content);
// Splits a file into its content and the hexadecimal signature of its final
// EAD line (a final line break after it allowed); false when there is none.
bool SplitEad(const std::string& file, std::string& content, std::string& signatureHex);

}  // namespace simcommon
