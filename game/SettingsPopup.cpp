#include "game/SettingsPopup.h"

#include "game/SettingsPopupActions.h"
#include "game/AutoStartWin.h"
#include "game/BrowserCacheWin.h"
#include "game/FullScreenWin.h"

ColorSkinWindow::ColorSkinWindow(HWND owner, int x, int y) : m_anchorX(x), m_anchorY(y), m_owner(owner) {}

ColorSkinWindow* ColorSkinWindow::Open(HWND owner, int x, int y) {
    auto* popup = new ColorSkinWindow(owner, x, y);
    // CW_USEDEFAULT sizes mean nothing to a popup; the layout sizes it and
    // InitWindow places it.
    if (!CreateSelfDeleting(popup, owner, L"colorskin", WS_POPUP, WS_EX_TOOLWINDOW, 0, 0, CW_USEDEFAULT,
                            CW_USEDEFAULT)) {
        return nullptr;
    }
    popup->ShowWindow(true, true);
    return popup;
}

void ColorSkinWindow::InitWindow() {
    PlaceAt(m_anchorX, m_anchorY);
}

void ColorSkinWindow::PlaceAt(int x, int y) {
    // Always the layout's size, whatever the window was resized to since.
    const UiSize size = m_PaintManager.GetInitSize();
    ::MoveWindow(m_hWnd, x, y, size.cx, size.cy, FALSE);
}

LRESULT ColorSkinWindow::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_KILLFOCUS:
        // A drop-down: gone as soon as the user turns elsewhere.
        ShowWindow(false);
        return 0;
    default:
        break;
    }
    return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
}

void ColorSkinWindow::Notify(TNotifyUI& msg) {
    const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
    switch (PopupActionFor(msg.sType, name)) {
    case PopupAction::Ignore:
        return;
    case PopupAction::FullScreen:
        ToggleFullScreen(m_owner);
        break;
    case PopupAction::AutoStart:
        // Without rights on the machine-wide key nothing is written and the popup stays.
        if (!RegisterAutoStart()) return;
        break;
    case PopupAction::ClearCache:
        ClearBrowserCache();
        break;
    case PopupAction::Hide:
        break;
    }
    ShowWindow(false);
}

void ColorSkinWindow::OnFinalMessage(HWND hWnd) {
    if (::IsWindow(m_owner)) {
        ::SendMessageW(m_owner, WM_SETTINGS_POPUP_GONE, 0, reinterpret_cast<LPARAM>(this));
    }
    WindowImplBase::OnFinalMessage(hWnd);
    delete this;
}
