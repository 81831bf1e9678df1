/*
 * Ties a native window to a C++ object, so that messages for the window arrive as virtual calls on
 * the object. Create registers the class and passes the object through the creation parameter;
 * WindowProc stores it in the window's user data at WM_NCCREATE and looks it up there for later
 * messages. HandleMessage gives derived classes first say, with the system's default handling as
 * the fallback. The link ends at WM_NCDESTROY, where OnFinalMessage is the last use of the object.
 * The remaining methods act on the stored handle.
 */
#include "skin/win/WindowWnd.h"

#include <algorithm>
#include <cstdint>

#include "skin/core/UiNumbers.h"
#include "skin/win/PaintManager.h"
#include "skin/win/WinUtil.h"
#include "skin/win/ModuleState.h"

namespace {

// What CreateWindowExW carries to WM_NCCREATE. It lives on Create's stack, so Create
// learns whether a window was attached even when the object is gone by then.
struct CreateContext {
    CWindowWnd* object;
    bool attached;
};

}  // namespace

HWND CWindowWnd::Create(HWND hwndParent, LPCWSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x, int y, int cx, int cy,
                        HMENU hMenu, bool* attached) {
    // Cleared before anything can fail, so a failed class registration also reports that the
    // object was never attached.
    if (attached) *attached = false;
    if (!RegisterWindowClass()) return nullptr;
    CreateContext context = {this, false};
    HWND hwnd = ::CreateWindowExW(dwExStyle, GetWindowClassName(), pstrName, dwStyle, x, y, cx, cy, hwndParent, hMenu,
                                  UiModule().instance, &context);
    if (attached) *attached = context.attached;
    // Touch no member when it failed after attaching: the object may be gone.
    if (hwnd) m_hWnd = hwnd;
    return hwnd;
}

bool CWindowWnd::IsAttached(HWND hwnd, const CWindowWnd* object) {
    return hwnd && ::IsWindow(hwnd) &&
           reinterpret_cast<const CWindowWnd*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA)) == object;
}

bool CWindowWnd::RegisterWindowClass() {
    WNDCLASSW wc = {};
    wc.style = GetClassStyle();
    wc.lpfnWndProc = CWindowWnd::WindowProc;
    wc.hInstance = UiModule().instance;
    wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
    wc.lpszClassName = GetWindowClassName();
    // The class name decides: when it is already registered, that registration stays in force and
    // the style filled in above has no effect.
    if (::RegisterClassW(&wc) != 0) return true;
    return ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

LRESULT CALLBACK CWindowWnd::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    CWindowWnd* self = nullptr;
    if (uMsg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<LPCREATESTRUCTW>(lParam);
        auto* context = static_cast<CreateContext*>(cs->lpCreateParams);
        context->attached = true;
        self = context->object;
        // CreateWindowExW sends messages such as WM_CREATE before it returns, and their handlers
        // need m_hWnd already.
        self->m_hWnd = hWnd;
        ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<CWindowWnd*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    }
    // A top-level window can get WM_GETMINMAXINFO before WM_NCCREATE, when no object is stored
    // yet; the same holds once WM_NCDESTROY has cleared the link.
    if (!self) return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_NCDESTROY) {
        // The handler runs while handle and link are still valid. Both are cleared before
        // OnFinalMessage, which therefore gets the handle as an argument.
        LRESULT res = self->HandleMessage(uMsg, wParam, lParam);
        ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
        self->m_hWnd = nullptr;
        self->OnFinalMessage(hWnd);  // may delete the object: touch nothing after it
        return res;
    }
    return self->HandleMessage(uMsg, wParam, lParam);
}

LRESULT CWindowWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(m_hWnd, uMsg, wParam, lParam);
}

void CWindowWnd::OnFinalMessage(HWND) {}

void CWindowWnd::ShowWindow(bool bShow, bool bTakeFocus) {
    if (!::IsWindow(m_hWnd)) return;
    ::ShowWindow(m_hWnd, bShow ? (bTakeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

// Posting lets the caller's current handler finish before the close is processed.
void CWindowWnd::Close(UINT nRet) {
    if (::IsWindow(m_hWnd)) ::PostMessageW(m_hWnd, WM_CLOSE, static_cast<WPARAM>(nRet), 0);
}

// On a work area of 0,0 to 1920,1040 a window of 800 by 600 goes to x = 960 - 400 = 560 and y =
// 520 - 300 = 220.
POINT CenterInWorkArea(const RECT& wa, SIZE size) {
    POINT pt;
    pt.x = (wa.left + wa.right) / 2 - size.cx / 2;
    pt.y = (wa.top + wa.bottom) / 2 - size.cy / 2;
    // The left edge is tested first, so a window wider than the area starts at its left and runs
    // over on the right: width 2000 on 1920 gives -40, then 0.
    if (pt.x < wa.left) pt.x = wa.left;
    else if (pt.x + size.cx > wa.right) pt.x = wa.right - size.cx;
    if (pt.y < wa.top) pt.y = wa.top;
    else if (pt.y + size.cy > wa.bottom) pt.y = wa.bottom - size.cy;
    return pt;
}

void CWindowWnd::CenterWindow() {
    RECT rc;
    if (!::GetWindowRect(m_hWnd, &rc)) return;
    SIZE size = {rc.right - rc.left, rc.bottom - rc.top};
    POINT pt = CenterInWorkArea(UiToRECT(UiMonitorOfWindow(m_hWnd).work), size);
    ::SetWindowPos(m_hWnd, nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::SetIcon(UINT nRes) {
    HINSTANCE module = UiModule().instance;
    HICON big =
        static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(nRes), IMAGE_ICON, ::GetSystemMetrics(SM_CXICON),
                                        ::GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    // Loaded separately from the big icon so each comes at its own system size. One that fails to
    // load leaves the window's present icon of that kind.
    HICON small =
        static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(nRes), IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                        ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    if (big) ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (small) ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

void CWindowWnd::ResizeClient(int cx, int cy) {
    RECT client = {};
    RECT window = {};
    if (!::GetClientRect(m_hWnd, &client) || !::GetWindowRect(m_hWnd, &window)) return;
    // Measure the frame the window really has rather than what its style suggests:
    // skinned windows answer WM_NCCALCSIZE themselves and have none. Sums in 64 bits:
    // the size comes from the configuration, whatever it holds.
    const int64_t frameX = (int64_t{window.right} - window.left) - client.right;
    const int64_t frameY = (int64_t{window.bottom} - window.top) - client.bottom;
    // -1 keeps that dimension. Otherwise the frame is added: a window 816 wide with an 800 client
    // has 16 of frame, so a cx of 1024 asks for 1040.
    if (cx == -1) cx = client.right;
    if (cy == -1) cy = client.bottom;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, UiSaturate32(cx + frameX), UiSaturate32(cy + frameY),
                   SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

// Returns only after the window has handled the message, whereas PostMessage just queues it and
// returns non-zero if that worked.
LRESULT CWindowWnd::SendMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageW(m_hWnd, uMsg, wParam, lParam);
}

LRESULT CWindowWnd::PostMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageW(m_hWnd, uMsg, wParam, lParam);
}
