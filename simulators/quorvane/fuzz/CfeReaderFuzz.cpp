// libFuzzer target: the reading of a CF-e file's signature, whose file a user
// picks. Whatever it accepts, the parts it gives are in canonical form: read
// again, each canonical form is itself.
//
// Built natively with libFuzzer from the window-free sources (quorvane_sim_model);
// seeds in corpus/cfe.

#include <cstddef>
#include <cstdint>
#include <string>

#include "QuorvaneCfeXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    quorsim::CfeSignedParts parts;
    if (quorsim::ReadSignedCfe(xml, parts) != quorsim::CfeReading::Signed) return 0;
    if (quorsim::CanonicalElement(parts.referenced, "infCFe") != parts.referenced ||
        quorsim::CanonicalElement(parts.signedInfo, "SignedInfo") != parts.signedInfo)
        __builtin_trap();
    return 0;
}
