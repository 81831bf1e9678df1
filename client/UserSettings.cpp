/*
 * Turns the game window's placement into one line of text and back, and fits a rectangle to the
 * current monitors. Writing and reading share one table of state names. Reading checks only form
 * and range; a rectangle that passes may still lie off every monitor, which is why fitting is a
 * separate step.
 */
#include "client/UserSettings.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>

#include "skin/core/UiNumbers.h"

namespace {

struct StateName {
    GameWindowState state;
    const wchar_t* name;
};
// Renaming an entry makes placements already saved under the old name unreadable. A state without
// an entry would be written with an empty name, which the parser rejects.
constexpr StateName kStates[] = {
    {GameWindowState::Normal, L"normal"},
    {GameWindowState::Maximized, L"maximized"},
    {GameWindowState::FullScreen, L"fullscreen"},
};

// A saved rectangle must be one a screen can hold: no monitor reaches further.
constexpr int64_t kFarthestScreen = 1 << 20;

bool Plausible(const UiRect& r) {
    const auto inside = [](int32_t v) { return v > -kFarthestScreen && v < kFarthestScreen; };
    return inside(r.left) && inside(r.top) && inside(r.right) && inside(r.bottom) && !r.IsEmpty();
}

// Length shared by two spans, 0 when they only touch or lie apart: -10..50 against 0..1920 gives
// 50.
int64_t Overlap(int32_t a0, int32_t a1, int32_t b0, int32_t b1) {
    return std::max<int64_t>(0, static_cast<int64_t>(std::min(a1, b1)) - std::max(a0, b0));
}

// Squared distance between the centres of two rectangles (in doubled units, exact).
int64_t CentreDistance(const UiRect& a, const UiRect& b) {
    const int64_t dx = (static_cast<int64_t>(a.left) + a.right) - (static_cast<int64_t>(b.left) + b.right);
    const int64_t dy = (static_cast<int64_t>(a.top) + a.bottom) - (static_cast<int64_t>(b.top) + b.bottom);
    return dx * dx + dy * dy;
}

}  // namespace

std::wstring FormatGamePlacement(const GamePlacement& p) {
    std::wstring text;
    for (const StateName& s : kStates)
        if (s.state == p.state) text = s.name;
    for (int32_t v : {p.normal.left, p.normal.top, p.normal.right, p.normal.bottom}) text += L"," + UiDecimal(v);
    return text;
}

std::optional<GamePlacement> ParseGamePlacement(const std::wstring& text) {
    const size_t comma = text.find(L',');
    if (comma == std::wstring::npos) return std::nullopt;
    GamePlacement p;
    bool named = false;
    for (const StateName& s : kStates) {
        // Compares everything before the comma with the whole name, so a shortened "norm" does not
        // pass as "normal".
        if (text.compare(0, comma, s.name) == 0) {
            p.state = s.state;
            named = true;
        }
    }
    if (!named) return std::nullopt;
    // Exactly four whole numbers, each after one comma: this program wrote it.
    int32_t v[4] = {};
    const wchar_t* at = text.c_str() + comma;
    for (int32_t& n : v) {
        if (*at != L',') return std::nullopt;
        ++at;
        const wchar_t* start = at;
        if (*at == L'-') ++at;
        if (*at < L'0' || *at > L'9') return std::nullopt;
        while (*at >= L'0' && *at <= L'9') ++at;
        // Nine characters, the minus included, keep the value within int32_t; the range check
        // below is stricter still.
        if (at - start > 9) return std::nullopt;
        n = static_cast<int32_t>(std::wcstol(start, nullptr, 10));
    }
    if (*at != L'\0') return std::nullopt;
    p.normal = UiRect{v[0], v[1], v[2], v[3]};
    if (!Plausible(p.normal)) return std::nullopt;
    return p;
}

UiRect PullOntoWorkArea(const UiRect& rect, const std::vector<UiRect>& workAreas) {
    if (workAreas.empty() || rect.IsEmpty()) return rect;
    // Held where it is when the top band (where the player takes hold of it) shows
    // enough on some monitor, across and down.
    const int32_t grip = std::min(kPlacementGrip, rect.Width());
    const int32_t band = std::min<int32_t>(kPlacementGrip / 2, rect.Height());
    for (const UiRect& wa : workAreas) {
        // Both overlaps must be on the same monitor. A wide window whose right edge is at 40 on an
        // area starting at 0 shows 40 of the 48 needed, so it is moved.
        if (Overlap(rect.left, rect.right, wa.left, wa.right) >= grip &&
            Overlap(rect.top, rect.top + band, wa.top, wa.bottom) >= band)
            return rect;
    }
    // Equal distances keep the earlier area, so the first one wins a tie.
    const UiRect* nearest = &workAreas.front();
    for (const UiRect& wa : workAreas)
        if (CentreDistance(rect, wa) < CentreDistance(rect, *nearest)) nearest = &wa;
    const UiRect& wa = *nearest;
    // Shrinking comes first because std::clamp needs its lower bound no greater than its upper. On
    // an area 0..1920, a window 800 wide saved at left 2500 gets the limit 1120 and lands there.
    const int32_t w = std::min(rect.Width(), wa.Width()), h = std::min(rect.Height(), wa.Height());
    const int32_t x = std::clamp(rect.left, wa.left, wa.right - w);
    const int32_t y = std::clamp(rect.top, wa.top, wa.bottom - h);
    return UiRect{x, y, x + w, y + h};
}
