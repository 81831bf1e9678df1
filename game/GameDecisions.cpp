/*
 * Maps control names, notification types and mouse messages to actions, and works out the tray
 * text and the popup's position. Nothing is remembered between calls: the caller passes values in
 * and carries out the answer. Only the page title rule acts itself, through the target it is
 * given.
 */
#include "game/GameDecisions.h"

#include <algorithm>

#include "app/Brand.h"
#include "skin/core/UiChars.h"

GameClickAction GameClickFor(const CDuiString& name) {
    struct Entry {
        const wchar_t* name;
        GameClick kind;
        const wchar_t* page;
    };
    static const Entry kTable[] = {
        {L"restorebtn", GameClick::Restore, nullptr},
        {L"maxbtn", GameClick::Maximize, nullptr},
        {L"hidebtn", GameClick::Hide, nullptr},
        {L"minbtn", GameClick::Minimize, nullptr},
        {L"closebtn", GameClick::Close, nullptr},
        {L"refreshbtn", GameClick::Reload, nullptr},
        {L"reenterbtn", GameClick::Reload, nullptr},
        // The official site and the forum buttons open the same page.
        {L"guanfangbtn", GameClick::OpenPage, ORVANTA_URL_GAME_HOME},
        {L"luntanbtn", GameClick::OpenPage, ORVANTA_URL_GAME_HOME},
        {L"chargebtn", GameClick::OpenPage, ORVANTA_URL_PLATFORM_PAY},
        {L"kefubtn", GameClick::OpenPage, ORVANTA_URL_PLATFORM_SERVICE},
        {L"setbtn", GameClick::Settings, nullptr},
    };
    for (const Entry& e : kTable) {
        if (name == e.name) return GameClickAction{e.kind, e.page};
    }
    // An unlisted name, the empty one included, gives None with a null page.
    return GameClickAction{};
}

size_t FillTrayTip(const CDuiString& name, wchar_t* tip, size_t capacity) {
    if (!tip || capacity == 0) return 0;
    size_t n = std::min(name.size(), capacity - 1);
    // For example, two letters and a surrogate pair make 4 units; with capacity 4, n starts at 3,
    // the unit before the cut is the pair's first half, and n drops to 2.
    if (n < name.size() && n > 0) {
        // Cut inside a character that takes two UTF-16 units: leave the half out.
        const uint32_t last = UiCharCode(name[n - 1]);
        if (last >= 0xD800 && last <= 0xDBFF) --n;
    }
    std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n), tip);
    // Clears the rest of the field, so no old text stays; n is at most capacity - 1, which leaves
    // room for the null.
    std::fill(tip + n, tip + capacity, L'\0');
    return n;
}

TrayAction TrayActionFor(uint32_t mouseMessage) {
    switch (mouseMessage) {
    case 0x0201:  // WM_LBUTTONDOWN
    case 0x0203:  // WM_LBUTTONDBLCLK
        return TrayAction::ShowIfHidden;
    case 0x0204:  // WM_RBUTTONDOWN
        return TrayAction::OpenMenu;
    default:
        return TrayAction::None;
    }
}

bool ApplyPageTitle(const CDuiString& title, IPageTitleTarget& target) {
    // Both checks come before either setter, so label and window text change together or not at
    // all.
    if (title.empty() || !target.HasTitleLabel()) return false;
    target.SetTitleLabel(title);
    target.SetWindowTitle(title);
    return true;
}

namespace {

bool EqualsIgnoringAsciiCase(const CDuiString& a, const wchar_t* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        wchar_t x = a[i], y = b[i];
        if (x >= L'A' && x <= L'Z') x = static_cast<wchar_t>(x - L'A' + L'a');
        if (y >= L'A' && y <= L'Z') y = static_cast<wchar_t>(y - L'A' + L'a');
        if (x != y) return false;
    }
    // The loop stops at the shorter text, so both must have ended: "clicks" against "click" stops
    // at 5 and is unequal.
    return i == a.size() && b[i] == L'\0';
}

}  // namespace

PopupAction PopupActionFor(const CDuiString& type, const CDuiString& name) {
    if (!EqualsIgnoringAsciiCase(type, L"click")) return PopupAction::Ignore;
    if (name == L"quanping") return PopupAction::FullScreen;
    if (name == L"kaijiqidong") return PopupAction::AutoStart;
    if (name == L"qinglihuancun") return PopupAction::ClearCache;
    return PopupAction::Hide;
}

UiSize PopupAnchor(const UiRect& windowOnScreen, const UiRect& buttonInClient) {
    // The size carries a point: a window at 100,50 and a button ending at 300,30 give 400,80.
    return UiSize{windowOnScreen.left + buttonInClient.right, windowOnScreen.top + buttonInClient.bottom};
}
