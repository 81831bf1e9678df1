/*
 * Fits a name into a fixed tip buffer and maps mouse messages to tray actions, both without
 * calling the system.
 */
#include "game/Tray.h"

#include <algorithm>

#include "skin/core/UiChars.h"

size_t FillTrayTip(const CDuiString& name, wchar_t* tip, size_t capacity) {
    if (!tip || capacity == 0) return 0;
    // One unit is kept for the terminator: 200 units into a capacity of 128 leave n at 127.
    size_t n = std::min(name.size(), capacity - 1);
    if (n < name.size() && n > 0) {
        // Cut inside a character that takes two UTF-16 units: leave the half out.
        const uint32_t last = UiCharCode(name[n - 1]);
        if (last >= 0xD800 && last <= 0xDBFF) --n;
    }
    std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n), tip);
    // Clears the whole remainder, which both terminates the text and leaves nothing of a longer
    // earlier tip.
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
