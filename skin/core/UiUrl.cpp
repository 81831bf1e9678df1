#include "skin/core/UiUrl.h"

#include "skin/core/UiChars.h"

namespace {

bool IsSchemeChar(wchar_t c, bool first) {
    const bool letter = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
    if (first) return letter;
    return letter || (c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'.';
}

bool IsSlash(wchar_t c) {
    return c == L'/' || c == L'\\';
}

}  // namespace

std::wstring UiUrlScheme(const std::wstring& url) {
    const size_t start = UiUrlStart(url);
    if (url.size() - start >= 2 && IsSlash(url[start]) && IsSlash(url[start + 1])) return L"file";
    size_t at = start;
    while (at < url.size() && IsSchemeChar(url[at], at == start)) ++at;
    if (at == start || at >= url.size() || url[at] != L':') return std::wstring();
    if (at - start == 1) return L"file";  // a drive letter
    return UiAsciiLowered(url.substr(start, at - start));
}

bool UiIsWebUrl(const std::wstring& url) {
    const std::wstring scheme = UiUrlScheme(url);
    return scheme == L"http" || scheme == L"https";
}

std::wstring UiUrlHost(const std::wstring& url) {
    if (!UiIsWebUrl(url)) return std::wstring();
    size_t at = url.find(L':', UiUrlStart(url)) + 1;
    // The browser reads any run of slashes and backslashes after the scheme as "//".
    while (at < url.size() && IsSlash(url[at])) ++at;
    size_t end = at;
    while (end < url.size() && !IsSlash(url[end]) && url[end] != L'?' && url[end] != L'#') ++end;
    std::wstring authority = url.substr(at, end - at);
    // User name and password end at the last '@' before the path.
    const size_t userInfo = authority.rfind(L'@');
    if (userInfo != std::wstring::npos) authority.erase(0, userInfo + 1);
    // A port follows the last ':', unless the host is an IPv6 literal in brackets.
    const size_t colon = authority.rfind(L':');
    if (colon != std::wstring::npos && authority.find(L']', colon) == std::wstring::npos) authority.erase(colon);
    // A trailing dot names the same host.
    while (!authority.empty() && authority.back() == L'.') authority.pop_back();
    return UiAsciiLowered(authority);
}

size_t UiUrlStart(const std::wstring& url) {
    size_t at = 0;
    while (at < url.size() && UiCharCode(url[at]) <= 0x20) ++at;
    return at;
}
