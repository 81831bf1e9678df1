#include "game/FullScreenWin.h"

#include "game/FullScreen.h"
#include "skin/win/WinUtil.h"

void ToggleFullScreen(HWND window) {
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    // The monitor the window is on, in and out: a game on a second monitor stays there.
    const UiMonitorAreas monitor = UiMonitorOfWindow(window);
    const FullScreenStep step = NextFullScreenStep(static_cast<uint32_t>(style), monitor.whole, monitor.work);
    // The whole style is replaced, WS_VISIBLE included; SWP_SHOWWINDOW shows the
    // window again and the null insert-after handle raises it to the top.
    ::SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(step.style));
    ::SetWindowPos(window, nullptr, step.x, step.y, step.width, step.height, SWP_SHOWWINDOW);
}
