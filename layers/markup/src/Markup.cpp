/*
 * Indexes a document's elements with pugixml, answers CMarkup's lookups from that index, and
 * rewrites texts in the stored document. SetDoc parses m_doc without converting anything, so each
 * element's name offset is a position in m_doc. It records every element's name, parent, place
 * among siblings, children and decoded text. The lookups move m_parent, m_pos and m_child through
 * the index with FindAmong. SetChildData finds the child's bytes from its name offset, replaces
 * them, and shifts the offsets of everything after them.
 */
#include "markup/Markup.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "XmlText.h"

namespace {

// Portuguese fault text for each parse status; any other status gives the internal-error text.
const char* FaultText(pugi::xml_parse_status status) {
    switch (status) {
        case pugi::status_out_of_memory:
            return "memória insuficiente para ler o documento";
        case pugi::status_unrecognized_tag:
            return "marcação não reconhecida";
        case pugi::status_bad_pi:
            return "declaração ou instrução de processamento inválida";
        case pugi::status_bad_comment:
            return "comentário inválido";
        case pugi::status_bad_cdata:
            return "seção CDATA inválida";
        case pugi::status_bad_doctype:
            return "declaração de tipo de documento inválida";
        case pugi::status_bad_pcdata:
            return "texto inválido";
        case pugi::status_bad_start_element:
            return "marca de abertura inválida";
        case pugi::status_bad_attribute:
            return "atributo inválido";
        case pugi::status_bad_end_element:
            return "marca de fechamento inválida";
        case pugi::status_end_element_mismatch:
            return "marca de fechamento diferente da marca aberta";
        case pugi::status_no_document_element:
            return "o documento não tem nenhum elemento";
        default:
            return "erro interno do leitor de XML";
    }
}

// "Erro no XML (linha L, coluna C): what." for the fault at offset.
std::string FaultMessage(const std::string& doc, size_t offset, pugi::xml_parse_status status) {
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < offset && i < doc.size(); ++i)
        if (doc[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    // snprintf cuts a longer message at 159 bytes.
    char text[160];
    std::snprintf(text, sizeof(text), "Erro no XML (linha %zu, coluna %zu): %s.", line, offset - lineStart + 1,
                  FaultText(status));
    return text;
}

}  // namespace

// All state and position are reset before parsing, so even a failed document starts at the top
// level with nothing current.
bool CMarkup::SetDoc(const char* text, size_t length) {
    m_doc.assign(text, length);
    m_error.clear();
    m_elements.assign(1, Element{});
    m_parent = 0;
    m_pos = m_child = kNone;

    // No escapes, end-of-line or attribute conversions: the parsed values point at
    // the document's own bytes, so offsets are offsets in m_doc.
    pugi::xml_document tree;
    const pugi::xml_parse_result result = tree.load_buffer(
        m_doc.data(), m_doc.size(), pugi::parse_cdata | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    // The parser stops at a NUL byte; nothing at or after it was read.
    m_readable = std::min(result ? m_doc.size() : static_cast<size_t>(result.offset), m_doc.find('\0'));
    // The reported position is m_readable, so a NUL before the fault is reported at the NUL.
    if (!result) m_error = FaultMessage(m_doc, m_readable, result.status);

    // Walks with an explicit stack of (node, index in m_elements). A parent's children get ids and
    // slots in sibling order, whatever order the parents are taken in.
    std::vector<std::pair<pugi::xml_node, size_t>> pending{{tree, 0}};
    while (!pending.empty()) {
        const auto [node, index] = pending.back();
        pending.pop_back();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element) {
                Element element;
                element.name = child.name();
                const ptrdiff_t offset = child.offset_debug();
                // pugixml gives a negative offset when it has none; such an element can be found
                // but never edited.
                element.nameAt = offset > 0 ? static_cast<size_t>(offset) : kNone;
                element.parent = index;
                element.slot = m_elements[index].children.size();
                const size_t id = m_elements.size();
                m_elements[index].children.push_back(id);
                m_elements[index].holdsElements = true;
                m_elements.push_back(std::move(element));
                pending.emplace_back(child, id);
            } else if (child.type() == pugi::node_pcdata) {
                // Text runs between children are joined; references and entities are decoded here
                // because the parser was told not to.
                m_elements[index].data += markup::DecodeCharacterData(child.value(), std::strlen(child.value()));
            } else if (child.type() == pugi::node_cdata) {
                m_elements[index].data += child.value();
            }
        }
    }
    // An element with child elements reports empty text, even when text sits between them.
    for (Element& element : m_elements)
        if (element.holdsElements) element.data.clear();
    return static_cast<bool>(result);
}

// Scans the parent's children after `after` (from the first when kNone) and returns the first
// whose name matches, any when name is null. The scan stops at a child named `before` unless that
// child itself matches.
size_t CMarkup::FindAmong(size_t parent, size_t after, const char* name, const char* before) const {
    const std::vector<size_t>& children = m_elements[parent].children;
    for (size_t i = after == kNone ? 0 : m_elements[after].slot + 1; i < children.size(); ++i) {
        const std::string& childName = m_elements[children[i]].name;
        if (!name || childName == name) return children[i];
        if (before && childName == before) break;
    }
    return kNone;
}

// Success clears the current child, so child lookups restart at the new element's first child.
bool CMarkup::FindElem(const char* name) {
    const size_t found = FindAmong(m_parent, m_pos, name, nullptr);
    if (found == kNone) return false;
    m_pos = found;
    m_child = kNone;
    return true;
}

// Needs a current element; continues after the current child.
bool CMarkup::FindChildElem(const char* name, const char* before) {
    if (m_pos == kNone) return false;
    const size_t found = FindAmong(m_pos, m_child, name, before);
    if (found == kNone) return false;
    m_child = found;
    return true;
}

// Works with no current child too: m_pos becomes kNone, so the next FindElem starts at the first
// child.
bool CMarkup::IntoElem() {
    if (m_pos == kNone) return false;
    m_parent = m_pos;
    m_pos = m_child;
    m_child = kNone;
    return true;
}

// At the top level (m_parent 0) there is nothing to go up to. The element left becomes the current
// child, so FindChildElem continues after it.
bool CMarkup::OutOfElem() {
    if (m_parent == 0) return false;
    m_child = m_pos;
    m_pos = m_parent;
    m_parent = m_elements[m_parent].parent;
    return true;
}

std::string CMarkup::GetChildData() const { return m_child == kNone ? std::string() : m_elements[m_child].data; }

// False with nothing changed when there is no current child, when the child holds elements or has
// no offset, or when its bytes are not found before m_readable.
bool CMarkup::SetChildData(const std::string& text) {
    if (m_child == kNone) return false;
    Element& element = m_elements[m_child];
    markup::ElementExtent extent;
    if (element.holdsElements || element.nameAt == kNone ||
        !markup::FindElementExtent(m_doc, element.nameAt, m_readable, extent))
        return false;
    // Same text: success without rewriting, so the entity and reference forms in the document stay
    // as they are.
    if (element.data == text) return true;

    std::string replacement = markup::EscapeCharacterData(text);
    // For an extent marked empty the replacement also brings the closing '>' and the end tag.
    if (extent.empty) replacement = ">" + replacement + "</" + element.name + ">";
    m_doc.replace(extent.from, extent.to - extent.from, replacement);
    // Everything after the replaced bytes moves by the same amount.
    const auto moved = [&](size_t offset) { return offset - (extent.to - extent.from) + replacement.size(); };
    for (Element& other : m_elements)
        if (other.nameAt != kNone && other.nameAt >= extent.to) other.nameAt = moved(other.nameAt);
    m_readable = moved(m_readable);
    element.data = text;
    return true;
}
