#include "client/StageWindows.h"

HWND CreateSelfDeleting(CWindowWnd* window, HWND parent, LPCWSTR title, DWORD style, DWORD exStyle, int x, int y,
                        int cx, int cy) {
    bool attached = false;
    const HWND made = window->Create(parent, title, style, exStyle, x, y, cx, cy, nullptr, &attached);
    // A window that came and went took the object with it at its final message.
    if (!made && !attached) delete window;
    return made;
}
