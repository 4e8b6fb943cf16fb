#include "TirelText.h"

namespace tirelsim {

std::string Centre(const std::string& text, size_t width) {
    if (text.size() >= width) return text.substr(0, width);
    const size_t left = (width - text.size()) / 2;
    return Field(std::string(left, ' ') + text, width);
}

std::string Spread(const std::string& left, const std::string& right, size_t width) {
    if (left.size() + right.size() >= width) return Field(left + right, width);
    return left + std::string(width - left.size() - right.size(), ' ') + right;
}

}  // namespace tirelsim
