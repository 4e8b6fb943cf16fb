#include "TirelEad.h"

namespace tirelsim {

namespace {

constexpr const char* kMakerSeed = "Tirel: EAD dos arquivos gerados";

}  // namespace

simcommon::PublicKey TirelMakerEadKey() { return simcommon::PublicKeyOf(kMakerSeed); }

std::string TirelEadRecord(const std::string& content) {
    return simcommon::EadLineOf(kMakerSeed, content);
}

}  // namespace tirelsim
