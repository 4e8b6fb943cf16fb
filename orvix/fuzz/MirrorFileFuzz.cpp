// libFuzzer target: the mirror viewer's reading of a file the printer DLL
// wrote (or anything a user opens instead): its line reader, its search with
// every scanner the processor has (FindMirrorLine is the same search over a
// megabyte block), and its pages. Pieces stay within their
// length, every scanner finds the same line as a plain search of the pieces,
// and a page ends within its buffer.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "MirrorFile.h"
#include "TextLineReader.h"
#include "TextScan.h"

using fuzzcheck::Check;

namespace {

const TextScan kScans[] = {TextScan::Portable, TextScan::Sse2, TextScan::Avx2};

// The bytes as a file open for reading, as the viewer opens one (binary).
struct MemoryFile {
    explicit MemoryFile(std::string& bytes)
        : file(fmemopen(bytes.empty() ? nullptr : &bytes[0], bytes.size(), "rb")) {}
    ~MemoryFile() {
        if (file) std::fclose(file);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    std::FILE* file;
};

// The first piece holding the key at `column` or beyond, read as fgets leaves a line (its LF kept).
int64_t PlainFind(const std::vector<TextPiece>& pieces, const std::vector<std::string>& texts,
                  const std::string& key, size_t column) {
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string read = texts[i] + (pieces[i].endsLine ? "\n" : "");
        if (read.size() > column && read.find(key, column) != std::string::npos) return static_cast<int64_t>(i);
    }
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const size_t maxChars = input.ConsumeIntegralInRange<size_t>(1, 1100);
    const size_t block = input.PickValueInArray<size_t>({0, 64, 256, 4096});
    const size_t column = input.ConsumeIntegralInRange<size_t>(0, 60);
    // A typed key: one line, no NUL.
    std::string key = input.ConsumeRandomLengthString(16);
    for (char& c : key)
        if (c == '\0' || c == '\n' || c == '\r') c = ' ';
    if (key.empty()) key = "COO:";
    std::string bytes = input.ConsumeRemainingBytesAsString();
    const bool hasNul = bytes.find('\0') != std::string::npos;

    std::vector<TextPiece> pieces;
    std::vector<std::string> texts;
    {
        MemoryFile in(bytes);
        if (!in.file) return 0;
        TextLineReader reader(in.file, maxChars, block);
        TextPiece piece;
        while (reader.Next(piece)) {
            Check(piece.length <= maxChars);
            pieces.push_back(piece);
            texts.emplace_back(piece.text, piece.length);
        }
    }
    // A NUL hides whether a piece took its line end: the plain search cannot tell then.
    const int64_t expected = hasNul ? -2 : PlainFind(pieces, texts, key, column);
    int64_t found = -2;
    for (const TextScan scan : kScans) {
        if (!UseTextScan(scan)) continue;
        MemoryFile in(bytes);
        const int64_t hit = TextLineReader(in.file, maxChars, block).Find(key, column);
        Check(hit >= -1 && hit < static_cast<int64_t>(pieces.size()));
        if (found != -2) Check(hit == found);
        found = hit;
        if (expected != -2) Check(hit == expected);
    }
    UseTextScan(TextScan::Portable);

    MemoryFile in(bytes);
    char page[kMirrorPageSize];
    ReadMirrorPage(in.file, static_cast<int64_t>(column) * 7 % (MirrorLineCount(bytes.size()) + 2), page);
    fuzzcheck::Terminated(page);
    Check(MirrorDateKey(key.c_str()).size() == 10);
    MirrorCooNumber(key);
    return 0;
}
