/*
 * A raw title passes through CleanPageTitle's filter and cut, and ApplyPageTitle gives only that
 * result to the target, so label and window text agree.
 */
#include "game/PageTitle.h"

#include <cstdint>

#include "skin/core/UiChars.h"

namespace {

bool Removed(uint32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

CDuiString CleanPageTitle(const CDuiString& title) {
    CDuiString out;
    for (wchar_t c : title) {
        if (Removed(UiCharCode(c))) continue;
        // Tested after the filter, so removed characters use up none of the limit.
        if (out.size() == kPageTitleMax) break;
        out.push_back(c);
    }
    // Cut inside a character of two UTF-16 units: leave the half out.
    if (out.size() == kPageTitleMax && out.size() < title.size()) {
        const uint32_t last = UiCharCode(out.back());
        // The size test also holds when characters were only removed, not cut; a complete pair
        // ends in DC00..DFFF and so stays.
        if (last >= 0xD800 && last <= 0xDBFF) out.pop_back();
    }
    return out;
}

bool ApplyPageTitle(const CDuiString& title, IPageTitleTarget& target) {
    const CDuiString shown = CleanPageTitle(title);
    if (shown.empty() || !target.HasTitleLabel()) return false;
    target.SetTitleLabel(shown);
    target.SetWindowTitle(shown);
    return true;
}
