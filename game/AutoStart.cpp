/*
 * Puts the path in quotes for storing and takes quotes off again for comparing, so a command built
 * here is recognised here.
 */
#include "game/AutoStart.h"

#include <cwctype>

#include "skin/core/UiChars.h"

std::wstring AutoStartCommand(const std::wstring& path) {
    if (path.empty()) return path;
    return L"\"" + path + L"\"";
}

namespace {

bool SameIgnoringCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
    }
    return true;
}

}  // namespace

bool AutoStartCommandIsFor(const std::wstring& command, const std::wstring& path) {
    if (path.empty()) return false;
    std::wstring text = UiTrimmed(command);
    // Needs two characters, since a lone quote would count as both ends; text with arguments after
    // the closing quote stays whole and fails to match.
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"') text = text.substr(1, text.size() - 2);
    return SameIgnoringCase(text, path);
}
