/*
 * Both overloads pass their view to one template, which writes one char per code unit, so a UTF-16
 * surrogate pair becomes two '?'.
 */
#include "tests/support/Narrow.h"

namespace testsupport {
namespace {

template <class Char>
std::string NarrowUnits(std::basic_string_view<Char> text) {
    std::string out;
    out.reserve(text.size());
    for (Char c : text) out += static_cast<char32_t>(c) < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

}  // namespace

std::string Narrow(std::wstring_view text) {
    return NarrowUnits(text);
}

std::string Narrow(std::u16string_view text) {
    return NarrowUnits(text);
}

}  // namespace testsupport
