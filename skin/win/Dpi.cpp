#include "skin/win/Dpi.h"

#include "skin/core/UiScale.h"

namespace {

using DpiForWindow = UINT(WINAPI*)(HWND);

// Looked up, not imported: systems before Windows 10 have no GetDpiForWindow, and an
// import they cannot resolve would keep the program from starting at all.
DpiForWindow DpiForWindowFunction() {
    static const DpiForWindow f = [] {
        const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
        return user32 ? reinterpret_cast<DpiForWindow>(
                            reinterpret_cast<void*>(::GetProcAddress(user32, "GetDpiForWindow")))
                      : nullptr;
    }();
    return f;
}

MONITORINFO MonitorInfoNear(const RECT& rect) {
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    if (!::GetMonitorInfoW(::MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &mi)) {
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &mi.rcWork, 0);
        mi.rcMonitor = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    }
    return mi;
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

RECT UiWorkAreaNear(const RECT& rect) {
    return MonitorInfoNear(rect).rcWork;
}

RECT UiMonitorNear(const RECT& rect) {
    return MonitorInfoNear(rect).rcMonitor;
}
