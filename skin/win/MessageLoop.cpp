// The thread's message loop and the routing of messages among the kit's windows:
// which window's manager sees a message before it is dispatched, keys typed in a
// hosted page included.
#include "skin/win/MessageLoop.h"

#include <algorithm>

#include "skin/win/ModuleState.h"
#include "skin/win/PaintManager.h"

namespace {

bool IsLive(CPaintManagerUI* pm) {
    const auto& all = UiModule().managers;
    return std::find(all.begin(), all.end(), pm) != all.end();
}

// Whether `ancestor` is on the chain of parents above `w`, going on through the
// owners of our own windows (GetParent gives a popup's owner). A popup that is not
// ours ends the chain: a message box or a page's alert owned by one of our windows
// is not inside it, and its keys are its own.
bool IsAbove(HWND ancestor, HWND w) {
    for (HWND at = w, p = ::GetParent(w); p; at = p, p = ::GetParent(p)) {
        const bool child = (::GetWindowLongPtrW(at, GWL_STYLE) & WS_CHILD) != 0;
        if (!child && !CPaintManagerUI::FromWindow(at)) return false;
        if (p == ancestor) return true;
    }
    return false;
}

// The page's own keys (Tab between its fields, its shortcuts) first, by the
// nearest of our windows that hosts it.
bool OfferToHostedPages(MSG* msg) {
    for (HWND w = ::GetParent(msg->hwnd); w; w = ::GetParent(w)) {
        if (CPaintManagerUI* host = CPaintManagerUI::FromWindow(w)) return host->TranslateAccelerator(msg);
    }
    return false;
}

}  // namespace

CPaintManagerUI* UiKeyManagerFor(HWND hwnd) {
    if (CPaintManagerUI* own = CPaintManagerUI::FromWindow(hwnd)) return own;
    // A child window that is none of ours (a hosted page): the first of our windows,
    // in creation order, on its chain.
    if (!(::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD)) return nullptr;
    for (CPaintManagerUI* pm : UiModule().managers)
        if (IsAbove(pm->GetPaintWindow(), hwnd)) return pm;
    return nullptr;
}

bool CPaintManagerUI::TranslateMessage(const MSG* msg) {
    if (!msg || !msg->hwnd) return false;
    const bool isKey = msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
    // A key goes to the manager of the window it is aimed at, or, aimed at a page
    // inside our windows, to the first of our windows above it. Every other message
    // only to the manager of its own window.
    CPaintManagerUI* pm = isKey ? UiKeyManagerFor(msg->hwnd) : FromWindow(msg->hwnd);
    if (!pm) return false;
    // From here on a handler may create or destroy windows, and managers with them.
    MSG copy = *msg;
    if (isKey && !FromWindow(msg->hwnd) && OfferToHostedPages(&copy)) return true;
    if (!IsLive(pm)) return false;
    LRESULT res = 0;
    return pm->PreMessageHandler(msg->message, msg->wParam, msg->lParam, res);
}

void CPaintManagerUI::MessageLoop() {
    MSG msg = {};
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!CPaintManagerUI::TranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}
