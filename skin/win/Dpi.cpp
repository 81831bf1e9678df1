#include "skin/win/Dpi.h"

#include "skin/core/UiScale.h"
#include "skin/win/WinUtil.h"

namespace {

using DpiForWindow = UINT(WINAPI*)(HWND);

// Looked up, not imported: systems before Windows 10 have no GetDpiForWindow, and an
// import they cannot resolve would keep the program from starting at all.
DpiForWindow DpiForWindowFunction() {
    static const DpiForWindow f = UiSystemFunction<DpiForWindow>(L"user32.dll", "GetDpiForWindow");
    return f;
}

}  // namespace

int UiSystemDpi() {
    const HDC screen = ::GetDC(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kUiBaseDpi;
}

int UiWindowDpi(HWND window) {
    if (const DpiForWindow f = DpiForWindowFunction()) {
        const UINT dpi = window ? f(window) : 0;
        if (dpi > 0) return static_cast<int>(dpi);
    }
    return UiSystemDpi();
}
