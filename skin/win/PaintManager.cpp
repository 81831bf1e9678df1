#include "skin/win/PaintManager.h"

#include <algorithm>
#include <cstring>

#include "skin/win/Dpi.h"
#include "skin/win/GdiText.h"
#include "skin/win/ModuleState.h"
#include "skin/win/SkinResources.h"

namespace {

template <typename T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <typename T>
void Remove(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

CPaintManagerUI::CPaintManagerUI() {
    m_text = std::make_unique<CGdiTextRenderer>(m_core.Settings());
    m_pictures = std::make_unique<CSkinPictureSource>();
    m_core.SetTextRenderer(m_text.get());
    m_core.SetPictureSource(m_pictures.get());
    m_core.SetNotifyReceiver(this);
    m_core.SetChangeHook(&CPaintManagerUI::OnCoreChange, this);
}

CPaintManagerUI::~CPaintManagerUI() {
    Remove(UiModule().managers, this);
    // The tree goes first: hosted objects still need their window while they close.
    m_core.SetChangeHook(nullptr, nullptr);
    m_core.AttachRoot(nullptr);
}

void CPaintManagerUI::SetInstance(HINSTANCE instance) {
    UiModule().instance = instance;
}
void CPaintManagerUI::SetResourceDll(HINSTANCE instance) {
    UiModule().resourceDll = instance;
}

CPaintManagerUI* CPaintManagerUI::FromWindow(HWND hwnd) {
    for (CPaintManagerUI* pm : UiModule().managers)
        if (hwnd && pm->m_hWnd == hwnd) return pm;
    return nullptr;
}

void CPaintManagerUI::Init(HWND hwnd) {
    m_hWnd = hwnd;
    m_core.SetNativeWindow(hwnd);
    // The system's scale for the window until the window chooses its own.
    m_core.SetDpi(UiWindowDpi(hwnd));
    AddOnce(UiModule().managers, this);
    RECT rc = {};
    if (::GetClientRect(hwnd, &rc)) m_core.SetClientSize(rc.right, rc.bottom);
}

void CPaintManagerUI::AttachDialog(CControlUI* root) {
    m_core.AttachRoot(root);
}

void CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
    AddOnce(m_notifiers, notifier);
}
void CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
    Remove(m_notifiers, notifier);
}

void CPaintManagerUI::Notify(CControlUI* sender, const wchar_t* type) {
    TNotifyUI msg;
    msg.sType = type ? type : L"";
    msg.pSender = sender;
    // A receiver may end the window: walk a copy and stop touching `this` after it.
    std::vector<INotifyUI*> notifiers = m_notifiers;
    for (INotifyUI* n : notifiers) n->Notify(msg);
}

void CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* filter) {
    AddOnce(m_preFilters, filter);
}
void CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* filter) {
    Remove(m_preFilters, filter);
}
void CPaintManagerUI::AddTranslateAccelerator(ITranslateAccelerator* a) {
    AddOnce(m_accelerators, a);
}
void CPaintManagerUI::RemoveTranslateAccelerator(ITranslateAccelerator* a) {
    Remove(m_accelerators, a);
}

bool CPaintManagerUI::PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
    std::vector<IMessageFilterUI*> filters = m_preFilters;
    for (IMessageFilterUI* f : filters) {
        bool handled = false;
        LRESULT r = f->MessageHandler(uMsg, wParam, lParam, handled);
        if (handled) {
            lRes = r;
            return true;
        }
    }
    return false;
}

bool CPaintManagerUI::TranslateAccelerator(MSG* msg) {
    std::vector<ITranslateAccelerator*> list = m_accelerators;
    for (ITranslateAccelerator* a : list)
        if (a->TranslateAccelerator(msg)) return true;
    return false;
}

void CPaintManagerUI::SetInitSize(int cx, int cy) {
    m_core.Settings().initSize = UiSize{cx, cy};
    const UiSize size = Scaled(UiSize{cx, cy});
    if (m_hWnd) ::SetWindowPos(m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

bool CPaintManagerUI::AddImage(const wchar_t* name, const UiBitmap& bitmap, bool hasAlpha) {
    return m_core.AddImage(name ? name : L"", bitmap, hasAlpha);
}

void CPaintManagerUI::OnCoreChange(void* ctx, const UiRect* rc) {
    auto* self = static_cast<CPaintManagerUI*>(ctx);
    if (!self->m_hWnd) return;
    if (self->IsLayered()) {
        // Layered content is pushed, not pulled by WM_PAINT: coalesce into one post.
        if (!self->m_repaintPosted) {
            self->m_repaintPosted = true;
            ::PostMessageW(self->m_hWnd, WM_UI_REPAINT, 0, 0);
        }
    } else if (rc) {
        RECT r = {rc->left, rc->top, rc->right, rc->bottom};
        ::InvalidateRect(self->m_hWnd, &r, FALSE);
    } else {
        ::InvalidateRect(self->m_hWnd, nullptr, FALSE);
    }
}

bool CPaintManagerUI::EnsureSurface(int width, int height) {
    if (m_surface.IsValid() && m_surface.Width() == width && m_surface.Height() == height) return true;
    m_buffer.Borrow(nullptr, 0, 0);
    if (!m_surface.Create(width, height)) return false;
    m_buffer.Borrow(m_surface.Bits(), width, height);
    m_core.InvalidateAll();
    return true;
}

void CPaintManagerUI::Render(const UiRect& area) {
    ::GdiFlush();  // GDI may still be writing to the DIB
    m_core.Paint(m_buffer, area);
}

void CPaintManagerUI::PresentLayered(const UiRect& dirty) {
    LONG_PTR ex = ::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
    if (!(ex & WS_EX_LAYERED)) ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    RECT wr = {};
    ::GetWindowRect(m_hWnd, &wr);
    POINT dst = {wr.left, wr.top};
    SIZE size = {m_surface.Width(), m_surface.Height()};
    POINT src = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    RECT d = {dirty.left, dirty.top, dirty.right, dirty.bottom};
    UPDATELAYEREDWINDOWINFO info = {};
    info.cbSize = sizeof(info);
    info.pptDst = &dst;
    info.psize = &size;
    info.hdcSrc = m_surface.DC();
    info.pptSrc = &src;
    info.pblend = &blend;
    info.dwFlags = ULW_ALPHA;
    info.prcDirty = &d;
    if (!::UpdateLayeredWindowIndirect(m_hWnd, &info)) {
        ::UpdateLayeredWindow(m_hWnd, nullptr, &dst, &size, m_surface.DC(), &src, 0, &blend, ULW_ALPHA);
    }
}

void CPaintManagerUI::PaintNow() {
    m_repaintPosted = false;
    if (!m_hWnd || ::IsIconic(m_hWnd)) return;
    // A hidden layered window keeps what is pending: it gets its whole frame when it
    // is shown (WM_WINDOWPOSCHANGED below).
    if (IsLayered() && !::IsWindowVisible(m_hWnd)) return;
    RECT rc = {};
    ::GetClientRect(m_hWnd, &rc);
    m_core.SetClientSize(rc.right, rc.bottom);
    if (!EnsureSurface(rc.right, rc.bottom)) return;
    m_core.LayoutIfNeeded();
    UiRect dirty = m_core.TakeInvalidRect();
    if (IsLayered()) {
        if (dirty.IsEmpty()) return;
        Render(dirty);
        PresentLayered(dirty);
    } else if (!dirty.IsEmpty()) {
        RECT r = {dirty.left, dirty.top, dirty.right, dirty.bottom};
        ::InvalidateRect(m_hWnd, &r, FALSE);
        ::UpdateWindow(m_hWnd);
    }
}

bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
    if (!m_hWnd) return false;
    // Pointer input must meet the controls where they are now, even when the
    // window has not painted since they moved.
    if ((uMsg >= WM_MOUSEFIRST && uMsg <= WM_MOUSELAST) || uMsg == WM_SETCURSOR) m_core.LayoutIfNeeded();
    switch (uMsg) {
    case WM_UI_REPAINT:
        PaintNow();
        lRes = 0;
        return true;
    case WM_ERASEBKGND:
        lRes = 1;
        return true;
    case WM_PAINT:
        OnPaint();
        lRes = 0;
        return true;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) OnClientSize(LOWORD(lParam), HIWORD(lParam));
        return false;
    case WM_WINDOWPOSCHANGED:
        // A layered window being shown gets its frame at once, not when the message
        // loop next runs: a hidden one presents nothing, and the loop may be busy for
        // a while yet (a browser being made).
        if (IsLayered() && (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW)) PaintWhole();
        return false;
    case WM_SHOWWINDOW:
        // Hidden under the pointer (a popup closing after a click, a window put in the
        // tray), a window hears of no leaving: it must not come back with a lit control.
        if (!wParam) {
            m_trackingMouse = false;
            m_core.OnMouseLeave();
        }
        return false;
    case WM_SETCURSOR:
        return LOWORD(lParam) == HTCLIENT && OnSetCursor(lRes);
    case WM_KEYDOWN:
        return OnKeyDown(wParam, lRes);
    default:
        return OnPointer(uMsg, lParam, lRes);
    }
}

void CPaintManagerUI::OnPaint() {
    if (IsLayered()) {
        // Layered content is handed over whole, not painted by regions.
        ::ValidateRect(m_hWnd, nullptr);
        PaintWhole();
        return;
    }
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT rc = {};
    ::GetClientRect(m_hWnd, &rc);
    m_core.SetClientSize(rc.right, rc.bottom);
    if (EnsureSurface(rc.right, rc.bottom)) {
        m_core.LayoutIfNeeded();
        // What the system asks for and what the core has pending, together.
        UiRect area{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom};
        const UiRect pending = m_core.TakeInvalidRect();
        if (!pending.IsEmpty()) {
            area.left = std::min(area.left, pending.left);
            area.top = std::min(area.top, pending.top);
            area.right = std::max(area.right, pending.right);
            area.bottom = std::max(area.bottom, pending.bottom);
        }
        Render(area);
        ::BitBlt(dc, area.left, area.top, area.Width(), area.Height(), m_surface.DC(), area.left, area.top, SRCCOPY);
    }
    ::EndPaint(m_hWnd, &ps);
}

void CPaintManagerUI::PaintWhole() {
    m_core.InvalidateAll();
    PaintNow();
}

void CPaintManagerUI::OnClientSize(int width, int height) {
    m_core.SetClientSize(width, height);
    if (IsLayered()) PaintWhole();
}

bool CPaintManagerUI::OnPointer(UINT uMsg, LPARAM lParam, LRESULT& lRes) {
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    switch (uMsg) {
    case WM_MOUSEMOVE:
        if (!m_trackingMouse) {
            TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
            m_trackingMouse = ::TrackMouseEvent(&tme) != FALSE;
        }
        m_core.OnMouseMove(x, y);
        return false;
    case WM_MOUSELEAVE:
        m_trackingMouse = false;
        m_core.OnMouseLeave();
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        m_core.OnButtonDown(x, y, uMsg == WM_LBUTTONDBLCLK);
        if (m_core.WantsCapture()) ::SetCapture(m_hWnd);
        return false;
    case WM_LBUTTONUP:
        // Let go of the capture before the click runs: it may open a modal box that
        // needs the mouse.
        if (::GetCapture() == m_hWnd) {
            m_releasingCapture = true;
            ::ReleaseCapture();
            m_releasingCapture = false;
        }
        // The click may end the window and this manager with it: nothing after it.
        m_core.OnButtonUp(x, y);
        lRes = 0;
        return true;
    case WM_CAPTURECHANGED:
        if (!m_releasingCapture && reinterpret_cast<HWND>(lParam) != m_hWnd) m_core.OnCaptureLost();
        return false;
    default:
        return false;
    }
}

bool CPaintManagerUI::OnSetCursor(LRESULT& lRes) {
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    CControlUI* c = m_core.FindControlAt(pt.x, pt.y);
    if (!c || !c->IsButton() || !c->IsEnabled()) return false;
    ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(32649) /* IDC_HAND */));
    lRes = TRUE;
    return true;
}

bool CPaintManagerUI::OnKeyDown(WPARAM key, LRESULT& lRes) {
    if (key == VK_TAB) {
        m_core.MoveFocus(::GetKeyState(VK_SHIFT) >= 0);
    } else if (!m_core.OnKeyDown(static_cast<unsigned>(key))) {
        return false;
    }
    lRes = 0;
    return true;
}
