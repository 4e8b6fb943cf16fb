#include "QuorvaneCrypto.h"

#include <mbedtls/base64.h>

#include <cstddef>
#include <vector>

namespace quorsim {

namespace {

constexpr const char* kMakerSeed = "Quorvane: EAD dos arquivos gerados";

}  // namespace

std::string Base64(const std::string& bytes) {
    size_t length = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    mbedtls_base64_encode(nullptr, 0, &length, data, bytes.size());
    std::vector<unsigned char> text(length);
    if (mbedtls_base64_encode(text.data(), text.size(), &length, data, bytes.size()) != 0)
        return std::string();
    return std::string(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

bool FromBase64(const std::string& text, std::string& bytes) {
    size_t length = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    if (mbedtls_base64_decode(nullptr, 0, &length, data, text.size()) ==
        MBEDTLS_ERR_BASE64_INVALID_CHARACTER)
        return false;
    std::vector<unsigned char> decoded(length);
    if (mbedtls_base64_decode(decoded.data(), decoded.size(), &length, data, text.size()) != 0)
        return false;
    bytes.assign(decoded.begin(), decoded.begin() + static_cast<std::ptrdiff_t>(length));
    return true;
}

PublicKey MakerEadKey() { return PublicKeyOf(kMakerSeed); }

std::string EadLine(const std::string& content) { return simcommon::EadLineOf(kMakerSeed, content); }

}  // namespace quorsim
