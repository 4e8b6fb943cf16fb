#pragma once
// The document's text as the markup class reads and writes it: character data
// as single Windows-1252 bytes, and where an element's content lies.
#include <cstddef>
#include <string>

namespace markup {

// Character data with the predefined entities and the character references
// decoded; a reference to a character Windows-1252 lacks gives '?'. Anything
// else that starts with '&' (an entity of a document type, a broken reference)
// stays as it is.
std::string DecodeCharacterData(const char* text, size_t length);

// Text written as character data: '&', '<' and '>' escaped, every other byte as it is.
std::string EscapeCharacterData(const std::string& text);

// The bytes that hold an element's content: for an element with a start and an
// end tag, the content between them; for an empty element ("<NAME/>"), the "/>"
// that a content and an end tag replace.
struct ElementExtent {
    size_t from = 0;
    size_t to = 0;
    bool empty = false;
};

// Finds the extent of the element whose name starts at nameAt (just after its
// '<'), reading no byte at or beyond limit. False when the element does not end,
// with its own end tag, before limit.
bool FindElementExtent(const std::string& doc, size_t nameAt, size_t limit, ElementExtent& extent);

}  // namespace markup
