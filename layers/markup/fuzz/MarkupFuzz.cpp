// libFuzzer target: the XML class over any document. It must keep every byte
// it was given, say why a document is not well-formed, and walk whatever it
// read; writing back a text an element already holds changes nothing, and a
// new text in a well-formed document leaves it well-formed and reads back.
#include <cstddef>
#include <cstdint>
#include <string>

#include <markup/Markup.h>

#include "FuzzCheck.h"

using fuzzcheck::Check;

namespace {

const int kMaxDepth = 64;
// Markup characters, an entity's ampersand and a Windows-1252 letter.
const std::string kNewText = "<a & b> \"'\xE9";

// Every child of the current element, depth first.
void WalkChildren(CMarkup& xml, const std::string& doc, int depth) {
    while (xml.FindChildElem()) {
        const std::string data = xml.GetChildData();
        if (xml.SetChildData(data)) Check(xml.GetDoc() == doc);
        if (depth < kMaxDepth && xml.IntoElem()) {
            WalkChildren(xml, doc, depth + 1);
            Check(xml.OutOfElem());
        }
    }
}

// In a well-formed document: the first child of the top element that takes a new text.
void EditFirstText(const std::string& doc) {
    CMarkup xml;
    Check(xml.SetDoc(doc));
    if (!xml.FindElem()) return;
    while (xml.FindChildElem()) {
        if (!xml.SetChildData(kNewText)) continue;
        Check(xml.GetChildData() == kNewText);
        CMarkup again;
        Check(again.SetDoc(xml.GetDoc()));
        Check(again.FindElem());
        return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string doc(reinterpret_cast<const char*>(data), size);
    CMarkup xml;
    const bool wellFormed = xml.SetDoc(doc);
    Check(xml.GetDoc() == doc);
    Check(wellFormed == xml.GetError().empty());
    while (xml.FindElem()) WalkChildren(xml, doc, 0);
    if (wellFormed) EditFirstText(doc);
    return 0;
}
