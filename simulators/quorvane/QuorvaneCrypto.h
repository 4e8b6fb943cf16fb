// The simulated Quorvane printers' keys and signatures (SeedKeys.h: RSA of
// 1,024 bits, exponent 3, PKCS #1 v1.5 over SHA-256, each key pair following
// from a seed): each printer's own file key, the maker's EAD key, and the
// Base64 the CF-e signatures are written in. Pure logic: no Windows calls.
#pragma once

#include <string>

#include "SeedKeys.h"

namespace quorsim {

using simcommon::kModulusDigits;
using simcommon::PublicKey;
using simcommon::PublicKeyOf;
using simcommon::Sha256;
using simcommon::SignBytes;
using simcommon::SignHex;
using simcommon::SplitEad;
using simcommon::VerifyBytes;
using simcommon::VerifyHex;
using simcommon::WellFormedKey;

// Base64 (RFC 4648, with padding), as XML signatures carry their values.
std::string Base64(const std::string& bytes);
// False for a text that is not Base64; blanks and line breaks between its characters are allowed.
bool FromBase64(const std::string& text, std::string& bytes);

// The maker's EAD key: one pair for every Quorvane printer, apart from each
// printer's own file key, that signs the EAD record of every file its DLLs
// generate. Its public half is printer-api/QuorvaneEadKey.h, which the
// programs carry to check those records; the private half follows from a
// seed that only this simulator holds.
PublicKey MakerEadKey();

// EAD record: "EAD" and the maker's signature of every byte before its line.
std::string EadLine(const std::string& content);

}  // namespace quorsim
