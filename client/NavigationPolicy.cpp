/*
 * Judges addresses by their text alone, keeping nothing between calls. A login navigation is
 * tested for the keyword, then for a web scheme, then against the host list, and the first test
 * that settles it ends the check. New windows must pass the same scheme rule as pages.
 */
#include "client/NavigationPolicy.h"

#include "skin/core/UiChars.h"
#include "skin/core/UiUrl.h"

bool PageMayNavigate(const std::wstring& url) {
    if (UiUrlStart(url) == url.size()) return true;  // nothing but blanks: no address
    const std::wstring scheme = UiUrlScheme(url);
    // An allow list: a scheme not named here is refused, so a newly registered protocol needs no
    // entry to be kept out.
    return scheme == L"http" || scheme == L"https" || scheme == L"about" || scheme == L"javascript";
}

bool HostListed(const std::wstring& host, const std::wstring& hosts) {
    const std::wstring name = UiAsciiLowered(host);
    if (name.empty()) return false;
    size_t from = 0;
    // The last entry ends at the text's size, and stepping past it ends the loop. An empty list
    // gets one pass with an empty entry, which is skipped.
    while (from <= hosts.size()) {
        size_t comma = hosts.find(L',', from);
        if (comma == std::wstring::npos) comma = hosts.size();
        const std::wstring entry = UiAsciiLowered(UiTrimmed(hosts.substr(from, comma - from)));
        from = comma + 1;
        if (entry.empty() || entry == L".") continue;
        if (entry[0] == L'.') {
            // ".example.com": example.com itself and every host that ends in ".example.com".
            if (name == entry.substr(1)) return true;
            // The entry keeps its dot here: ".example.com" (12 characters) matches
            // "play.example.com" from offset 4, but not "badexample.com". The size test comes
            // first so that the subtraction cannot wrap.
            if (name.size() > entry.size() && name.compare(name.size() - entry.size(), entry.size(), entry) == 0)
                return true;
        } else if (name == entry) {
            return true;
        }
    }
    return false;
}

bool IsGameNavigation(const std::wstring& url, const std::wstring& keyword) {
    return url.find(keyword) != std::wstring::npos;
}

LoginNavigation LoginNavigationFor(const std::wstring& url, const std::wstring& keyword,
                                   const std::wstring& gameHosts) {
    if (!IsGameNavigation(url, keyword)) return LoginNavigation::Continue;
    if (!UiIsWebUrl(url)) return LoginNavigation::Cancel;
    if (!gameHosts.empty() && !HostListed(UiUrlHost(url), gameHosts)) return LoginNavigation::Cancel;
    return LoginNavigation::HandOff;
}

std::wstring TrimToHttp(const std::wstring& url) {
    // Already a web address from its first character: whole, whatever its query holds.
    if (!url.empty() && UiCharCode(url[0]) > 0x20 && UiIsWebUrl(url)) return url;
    const size_t plain = url.find(L"http://");
    const size_t secure = url.find(L"https://");
    // A failed find gives npos, the largest size_t, so the smaller value is the first address
    // found.
    const size_t at = plain < secure ? plain : secure;
    if (at == std::wstring::npos || at == 0) return url;
    return url.substr(at);
}

bool OpensInDefaultBrowser(const UiNewWindowRequest& request) {
    return request.byPlayer && UiIsWebUrl(request.url) && PageMayNavigate(request.url);
}

bool NavigationPolicy::MayNavigate(const UiPageNavigation& navigation) const {
    return PageMayNavigate(navigation.url);
}

const NavigationPolicy& ClientNavigationPolicy() {
    static const NavigationPolicy policy;
    return policy;
}
