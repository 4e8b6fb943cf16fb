// The Tirel maker's EAD key and the records it signs: one RSA pair (SeedKeys.h)
// for every Tirel printer, whose public half is printer-api/TirelEadKey.h, the
// key a shop gives any EAD check (Daxmon's among them) for the files of its
// Tirel printer; the private half follows from a seed only this simulator holds.
#pragma once

#include <string>

#include "SeedKeys.h"

namespace tirelsim {

simcommon::PublicKey TirelMakerEadKey();

// "EAD", the maker's signature of every byte of the content, and CR LF.
std::string TirelEadRecord(const std::string& content);

}  // namespace tirelsim
