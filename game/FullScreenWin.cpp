#include "game/FullScreenWin.h"

#include "game/FullScreen.h"

void ToggleFullScreen(HWND window) {
    RECT wa = {};
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    if (style & WS_POPUP) ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
    const FullScreenStep step = NextFullScreenStep(
        static_cast<uint32_t>(style), UiSize{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)},
        UiRect{wa.left, wa.top, wa.right, wa.bottom});
    // The whole style is replaced, WS_VISIBLE included; SWP_SHOWWINDOW shows the
    // window again and the null insert-after handle raises it to the top.
    ::SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(step.style));
    ::SetWindowPos(window, nullptr, step.x, step.y, step.width, step.height, SWP_SHOWWINDOW);
}
