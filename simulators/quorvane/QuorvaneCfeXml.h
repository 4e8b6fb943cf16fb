// The CF-e (Cupom Fiscal Eletrônico, SAT layout) XML files the family-3 DLL
// writes from a printer's image, one per electronic receipt of its history,
// and the reading of such a file's signature. Pure logic: the digests and the
// RSA operations are handed in (QuorvaneCfe.h does it with QuorvaneCrypto.h).
//
// A file is the receipt's CFe element: infCFe (Id "CFe" and the access key)
// with the issue (ide: the key's parts, date and time), the issuer (emit), the
// buyer (dest), one det per item sold with its taxes, the totals and the
// payments; then an enveloped XML signature (XMLDSig) of infCFe: canonical XML
// 1.0 without comments, RSA-SHA256, SHA-256 digest, values in Base64. Texts are
// UTF-8 (the printer's texts are Windows-1252); the file has no line breaks.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FiscalHistory.h"
#include "QuorvaneImage.h"

namespace quorsim {

// An access key: 44 digits, the last the modulo-11 check digit of the others.
bool ValidCfeKey(const std::string& key);
// The file of a receipt with that key: "CFe<key>.xml". Only for a valid key.
std::string CfeFileName(const std::string& key);

// The receipts of a generation: by the day their coupon was issued (AAAAMMDD)
// or by its COO, both ends included.
struct CfeRange {
    bool byCoo = false;
    long long first = 0, last = 0;
};

using CfeOfCoupon = std::pair<const fiscal::CfeReceipt*, const fiscal::Document*>;
// The receipts of the range whose coupon the history holds, closed (a coupon
// cancelled while still open sold nothing), by COO. False when one of them
// has no valid access key: such a receipt is not the printer's.
bool SelectCfe(const fiscal::History& history, const CfeRange& range,
               std::vector<CfeOfCoupon>& receipts);

// What signs: each gives the Base64 of its result, "" when it fails.
struct CfeSigner {
    std::function<std::string(const std::string&)> digest;     // SHA-256 of the bytes
    std::function<std::string(const std::string&)> signature;  // RSA-SHA256 of the bytes
};

// The signed file of a receipt and its coupon; "" when a signature failed.
std::string SignedCfe(const Identity& identity, const fiscal::History& history,
                      const fiscal::CfeReceipt& receipt, const fiscal::Document& coupon,
                      const CfeSigner& signer);

// The parts of a file its signature is checked on: the canonical bytes of
// the element the signature refers to (infCFe), the Base64 digest the
// signature gives for them, the canonical bytes of SignedInfo and the Base64
// signature of those.
struct CfeSignedParts {
    std::string referenced, digestValue, signedInfo, signatureValue;
};
enum class CfeReading {
    Signed,       // the parts are filled
    NotCfe,       // not well-formed XML, or no CFe with one infCFe and its Id
    NoSignature,  // no signature of infCFe in the algorithms above
};
CfeReading ReadSignedCfe(const std::string& xml, CfeSignedParts& parts);

// Canonical XML 1.0 without comments of the first element of the document
// whose local name is `element` (with its namespaces in scope), leaving out
// any XMLDSig Signature element inside it; "" when the text is not
// well-formed or has no such element. What signing and checking both use.
std::string CanonicalElement(const std::string& xml, const std::string& element);

}  // namespace quorsim
