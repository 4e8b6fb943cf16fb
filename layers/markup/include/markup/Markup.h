#pragma once
// An XML document kept as its own text. Elements are found by walking forward
// through the tree; replacing an element's text changes only that text, so every
// other byte of the document (declaration, comments, layout, line ends,
// attributes, entity forms) stays as it was. Texts are single bytes, passed
// through as they are and never transcoded; names compare byte for byte.
// No document type is processed and no entity of one is ever expanded.
//
// Positions: the current element, its parent and its current child. A lookup
// searches forward from the element it found last at that level (from the first
// one when it found none yet); a lookup that fails leaves the position as it was.
#include <cstddef>
#include <string>
#include <vector>

class CMarkup {
public:
    // Takes a document and goes to its top level. False when it is not
    // well-formed: GetError() then says why and where, and the elements read
    // before the fault can still be walked (GetDoc() still gives every byte).
    bool SetDoc(const char* text, size_t length);
    bool SetDoc(const std::string& text) { return SetDoc(text.data(), text.size()); }
    // Empty while the document is well-formed.
    const std::string& GetError() const { return m_error; }
    // The whole document, with the texts replaced so far.
    const std::string& GetDoc() const { return m_doc; }

    // The next element at the current level with that name (any name when null).
    bool FindElem(const char* name = nullptr);
    // The next child of the current element with that name; with `before`, only
    // a child that comes before the next child named `before`.
    bool FindChildElem(const char* name = nullptr, const char* before = nullptr);
    // Makes the current child the current element (its parent the current one).
    bool IntoElem();
    // Back to the parent: the current element becomes its current child.
    bool OutOfElem();

    // The text of the current child, character references and the predefined
    // entities decoded; empty when it holds elements.
    std::string GetChildData() const;
    // Replaces the text of the current child (an empty element gets a start and
    // an end tag). Leaves the document as it is when the text is already that.
    // False when the child holds elements or the document breaks off inside it.
    bool SetChildData(const std::string& text);

private:
    struct Element {
        std::string name;
        size_t nameAt = 0;  // offset of the name in the document, just after '<'
        size_t parent = 0;
        size_t slot = 0;  // place among the parent's children
        std::vector<size_t> children;
        std::string data;
        bool holdsElements = false;
    };
    static constexpr size_t kNone = static_cast<size_t>(-1);

    size_t FindAmong(size_t parent, size_t after, const char* name, const char* before) const;

    std::string m_doc;
    std::string m_error;
    size_t m_readable = 0;  // the document is read up to here (its size when well-formed)
    std::vector<Element> m_elements;  // [0] is the document itself
    size_t m_parent = 0;
    size_t m_pos = kNone;
    size_t m_child = kNone;
};
