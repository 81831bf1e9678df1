#include "skin/win/WindowImplBase.h"

#include <cstdint>
#include <cwchar>
#include <vector>

#include "skin/win/ModuleState.h"
#include "skin/win/SkinResources.h"
#include "skin/win/ControlFactory.h"
#include "skin/win/Dpi.h"
#include "resources/SkinNames.h"
#include "resources/PlayerText.h"
#include "skin/win/WinUtil.h"

bool IsCaptionDragClass(const wchar_t* cls) {
    return cls && _wcsicmp(cls, L"ButtonUI") != 0;
}

LRESULT SizeBoxHitTest(int x, int y, int w, int h, const UiRect& box) {
    // Strict comparisons: with "4,4,6,6" the right and bottom bands are 5 pixels.
    if (y < box.top) {
        if (x < box.left) return HTTOPLEFT;
        if (x > w - box.right) return HTTOPRIGHT;
        return HTTOP;
    }
    if (y > h - box.bottom) {
        if (x < box.left) return HTBOTTOMLEFT;
        if (x > w - box.right) return HTBOTTOMRIGHT;
        return HTBOTTOM;
    }
    if (x < box.left) return HTLEFT;
    if (x > w - box.right) return HTRIGHT;
    return HTNOWHERE;
}

LRESULT WindowImplBase::ResponseDefaultKeyEvent(WPARAM wParam) {
    if (wParam == VK_ESCAPE) {
        Close();
        return TRUE;
    }
    return FALSE;
}

LRESULT WindowImplBase::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM, bool& bHandled) {
    if (uMsg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        LRESULT res = ResponseDefaultKeyEvent(wParam);
        bHandled = (res != 0);
        return res;
    }
    return 0;
}

LRESULT WindowImplBase::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    LRESULT lRes = 0;
    bool bHandled = true;
    switch (uMsg) {
    case WM_CREATE:
        lRes = OnCreate(uMsg, wParam, lParam, bHandled);
        break;
    case WM_CLOSE:
        lRes = OnClose(uMsg, wParam, lParam, bHandled);
        break;
    case WM_DESTROY:
        lRes = OnDestroy(uMsg, wParam, lParam, bHandled);
        break;
    case WM_NCACTIVATE:
        // No frame to draw; only a minimized window keeps the default behaviour.
        if (::IsIconic(m_hWnd)) bHandled = false;
        else lRes = TRUE;
        break;
    case WM_NCCALCSIZE:  // the whole window rectangle is client area
    case WM_NCPAINT:     // and there is no frame to paint
        lRes = 0;
        break;
    case WM_NCHITTEST:
        lRes = OnNcHitTest(uMsg, wParam, lParam, bHandled);
        break;
    case WM_GETMINMAXINFO:
        lRes = OnGetMinMaxInfo(uMsg, wParam, lParam, bHandled);
        break;
    case WM_SIZE:
        lRes = OnSize(uMsg, wParam, lParam, bHandled);
        break;
    case WM_SYSCOMMAND:
        lRes = OnSysCommand(uMsg, wParam, lParam, bHandled);
        break;
    case WM_DPICHANGED:
        // The new DPI in the low word (the same as the high one); the suggested
        // rectangle, in screen coordinates, behind lParam.
        if (lParam) lRes = OnDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        else bHandled = false;
        break;
    default:
        bHandled = false;
        break;
    }
    if (bHandled) return lRes;
    if (m_PaintManager.MessageHandler(uMsg, wParam, lParam, lRes)) return lRes;
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

LRESULT WindowImplBase::OnCreate(UINT, WPARAM, LPARAM, bool&) {
    LONG_PTR style = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE);
    style &= ~static_cast<LONG_PTR>(WS_CAPTION);
    style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, style);
    RECT rc = {};
    ::GetClientRect(m_hWnd, &rc);
    ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOACTIVATE);

    m_PaintManager.Init(m_hWnd);
    m_PaintManager.AddPreMessageFilter(this);
    UiModule().resourcePath = UiInstanceFolder() + GetSkinFolder();

    if (LoadSkin()) InitWindow();
    return 0;
}

bool WindowImplBase::LoadSkin() {
    if (GetResourceType() == UILIB_ZIPRESOURCE) {
        // No package at all: a blank window, silently. A package that is not a zip
        // leaves nothing open, so the layout is looked for as a loose file below.
        if (OpenSkinPackage(GetResourceID()) == SkinPackageState::Missing) return false;
    }
    std::vector<uint8_t> layout;
    CControlUI* root = nullptr;
    CDialogBuilder builder(&UiCreateWin32Control);
    if (ReadLayoutFile(GetSkinFile(), layout)) {
        root = builder.Create(layout.data(), layout.size(), &m_PaintManager.Core(), this);
    }
    if (!root) {
        if (UiModule().beforeLayoutFailureExit) UiModule().beforeLayoutFailureExit();
        ::MessageBoxW(nullptr, kTextSkinLoadFailed, kTextSkinLoadFailedCaption, MB_OK | MB_ICONERROR);
        ::ExitProcess(1);
    }
    // The scale first: the initial size is taken at it.
    RECT rc = {};
    ::GetWindowRect(m_hWnd, &rc);
    m_PaintManager.SetDpi(ChooseDpi(UiWindowDpi(m_hWnd), UiSizeOf(UiMonitorOfRect(rc).work)));
    const UiSize init = m_PaintManager.GetInitSize();
    if (init.cx != 0 || init.cy != 0) m_PaintManager.SetInitSize(init.cx, init.cy);
    m_PaintManager.AttachDialog(root);
    m_PaintManager.AddNotifier(this);
    return true;
}

void WindowImplBase::Notify(TNotifyUI& msg) {
    if (_wcsicmp(msg.sType.c_str(), L"click") == 0) OnClick(msg);
}

void WindowImplBase::OnClick(TNotifyUI& msg) {
    // The kit's stock window buttons, for windows that do not handle them themselves.
    const CDuiString& name = msg.pSender ? msg.pSender->GetName() : CDuiString();
    if (name == kCtlCloseButton) Close();
    else if (name == kCtlMinButton) SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    else if (name == kCtlMaxButton) SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    else if (name == kCtlRestoreButton) SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
}

LRESULT WindowImplBase::OnClose(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = false;  // the default handling destroys the window
    return 0;
}

LRESULT WindowImplBase::OnDestroy(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = false;
    return 0;
}

LRESULT WindowImplBase::OnNcHitTest(UINT, WPARAM, LPARAM lParam, bool&) {
    POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ::ScreenToClient(m_hWnd, &pt);
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    // The bands and the caption area are 100 % numbers: each at the window's scale.
    if (!::IsZoomed(m_hWnd)) {
        LRESULT band =
            SizeBoxHitTest(pt.x, pt.y, client.right, client.bottom, m_PaintManager.Scaled(m_PaintManager.GetSizeBox()));
        if (band != HTNOWHERE) return band;
    }
    // The caption area drags the window over any control but a button; over no
    // control at all it is client area.
    m_PaintManager.Core().LayoutIfNeeded();
    const UiRect cap = m_PaintManager.Scaled(m_PaintManager.GetCaptionRect());
    if (pt.x >= cap.left && pt.x < client.right - cap.right && pt.y >= cap.top && pt.y < cap.bottom) {
        CControlUI* control = m_PaintManager.FindControl(pt);
        if (control && IsCaptionDragClass(control->GetClass())) return HTCAPTION;
    }
    return HTCLIENT;
}

LRESULT WindowImplBase::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, bool&) {
    auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
    // Maximized means the work area of this monitor, not the whole screen.
    const UiMonitorAreas monitor = UiMonitorOfWindow(m_hWnd);
    mmi->ptMaxPosition.x = monitor.work.left - monitor.whole.left;
    mmi->ptMaxPosition.y = monitor.work.top - monitor.whole.top;
    mmi->ptMaxSize.x = monitor.work.Width();
    mmi->ptMaxSize.y = monitor.work.Height();
    mmi->ptMaxTrackSize = mmi->ptMaxSize;
    const UiSize minInfo = m_PaintManager.Scaled(m_PaintManager.GetMinInfo());
    if (minInfo.cx > 0) mmi->ptMinTrackSize.x = minInfo.cx;
    if (minInfo.cy > 0) mmi->ptMinTrackSize.y = minInfo.cy;
    return 0;
}

LRESULT WindowImplBase::OnSize(UINT, WPARAM, LPARAM, bool& bHandled) {
    const UiSize corner = m_PaintManager.Scaled(m_PaintManager.GetRoundCorner());
    if (!::IsIconic(m_hWnd) && (corner.cx != 0 || corner.cy != 0)) {
        RECT rc = {};
        ::GetWindowRect(m_hWnd, &rc);
        HRGN rgn = ::CreateRoundRectRgn(0, 0, rc.right - rc.left + 1, rc.bottom - rc.top + 1, corner.cx, corner.cy);
        ::SetWindowRgn(m_hWnd, rgn, TRUE);  // the window owns the region from here on
    }
    bHandled = false;
    return 0;
}

LRESULT WindowImplBase::OnDpiChanged(int dpi, const RECT& suggested) {
    const int before = m_PaintManager.GetDpi();
    const int scale = ChooseDpi(dpi, UiSizeOf(UiMonitorOfRect(suggested).work));
    m_PaintManager.SetDpi(scale);
    RECT to = suggested;
    if (::IsZoomed(m_hWnd)) {
        // Maximized stays maximized: the whole work area of the monitor it is on now.
        to = UiToRECT(UiMonitorOfRect(suggested).work);
    } else if (scale != dpi) {
        // Not the system's scale (the window would not fit at it): its size at the
        // scale it took, where the system would have put it.
        RECT now = {};
        ::GetWindowRect(m_hWnd, &now);
        const int64_t w = (int64_t{now.right} - now.left) * scale / before;
        const int64_t h = (int64_t{now.bottom} - now.top) * scale / before;
        to.right = static_cast<LONG>(to.left + w);
        to.bottom = static_cast<LONG>(to.top + h);
    }
    ::SetWindowPos(m_hWnd, nullptr, to.left, to.top, to.right - to.left, to.bottom - to.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    OnScaleChanged();
    return 0;
}

LRESULT WindowImplBase::OnSysCommand(UINT, WPARAM wParam, LPARAM, bool& bHandled) {
    // Frameless windows have no system close box; route the command to WM_CLOSE so
    // the window's own close handling runs.
    if ((wParam & 0xFFF0) == SC_CLOSE) {
        SendMessage(WM_CLOSE);
        return 0;
    }
    bHandled = false;
    return 0;
}
