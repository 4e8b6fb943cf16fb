#include "QuorvaneCfe.h"

#include <optional>

#include "QuorMfdCommon.h"
#include "QuorvaneCrypto.h"

namespace quorsim {

int BuildCfeFiles(const Image& image, const CfeRange& range, const std::string& keySeed,
                  std::vector<CfeFile>& files) {
    files.clear();
    std::vector<CfeOfCoupon> receipts;
    if (!SelectCfe(image.history, range, receipts) || receipts.empty()) return kQuorMfdErrNoData;
    const CfeSigner signer = {
        [](const std::string& bytes) { return Base64(Sha256(bytes)); },
        [&keySeed](const std::string& bytes) { return Base64(SignBytes(keySeed, bytes)); }};
    for (const auto& [receipt, coupon] : receipts) {
        const std::string xml = SignedCfe(image.identity, image.history, *receipt, *coupon, signer);
        if (xml.empty()) return kQuorMfdErrNotExecuted;
        files.push_back({CfeFileName(receipt->key), xml});
    }
    return kQuorMfdOk;
}

int CheckCfeSignature(const std::string& xml, const std::string& modulusHex,
                      const std::string& exponentHex) {
    CfeSignedParts parts;
    switch (ReadSignedCfe(xml, parts)) {
        case CfeReading::NotCfe:
            return kQuorMfdErrNoData;
        case CfeReading::NoSignature:
            return kQuorMfdErrSignatureDecode;
        case CfeReading::Signed:
            break;
    }
    std::string digest, signature;
    if (!FromBase64(parts.digestValue, digest) || !FromBase64(parts.signatureValue, signature))
        return kQuorMfdErrSignatureDecode;
    return digest == Sha256(parts.referenced) &&
                   VerifyBytes(parts.signedInfo, modulusHex, exponentHex, signature)
               ? kQuorMfdOk
               : kQuorMfdErrSignature;
}

int CheckImageSignature(const std::string& bytes, const std::string& modulusHex,
                        const std::string& exponentHex) {
    if (!HoldsImageContainer(bytes)) return kQuorMfdErrOpenMfd;
    const std::optional<Image> image = ReadImage(bytes);
    return image && VerifyHex(image->signedBody, modulusHex, exponentHex, image->signature)
               ? kQuorMfdOk
               : kQuorMfdErrSignature;
}

}  // namespace quorsim
