// The family-3 DLL's CF-e work with the printer's keys: the signed XML file
// of each receipt of an image (QuorvaneCfeXml.h), and the checks of a CF-e
// file's and of an image's signature against a public key. Pure logic: no
// Windows calls.
#pragma once

#include <string>
#include <vector>

#include "QuorvaneCfeXml.h"
#include "QuorvaneImage.h"

namespace quorsim {

struct CfeFile {
    std::string name;  // CfeFileName of its key
    std::string xml;
};

// The files of the range's receipts of the image, signed with the key of the
// seed: kQuorMfdOk; kQuorMfdErrNoData when the range holds no receipt or one
// whose key is no access key; kQuorMfdErrNotExecuted when a signature failed.
int BuildCfeFiles(const Image& image, const CfeRange& range, const std::string& keySeed,
                  std::vector<CfeFile>& files);

// A CF-e file's signature under the public key: kQuorMfdOk when it signs the
// file; kQuorMfdErrNoData for a file that is no CF-e; kQuorMfdErrSignatureDecode
// when the file has no signature that can be read; kQuorMfdErrSignature when
// the signature does not match the file or the key.
int CheckCfeSignature(const std::string& xml, const std::string& modulusHex,
                      const std::string& exponentHex);

// An image's signature under the public key: kQuorMfdOk when the printer's
// signature holds for it; kQuorMfdErrOpenMfd for a file that is no image;
// kQuorMfdErrSignature for an image changed since it was signed (its
// checksum or its signature no longer hold) or signed with another key.
int CheckImageSignature(const std::string& bytes, const std::string& modulusHex,
                        const std::string& exponentHex);

}  // namespace quorsim
