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
    if (auto* button = dynamic_cast<CButtonUI*>(m_PaintManager.FindControl(L"kaijiqidong"))) {
        m_autoStart = button;
        m_autoStartFaces[0] = button->GetNormalImage();
        m_autoStartFaces[1] = button->GetHotImage();
    }
    PlaceAt(m_anchorX, m_anchorY);
}

void ColorSkinWindow::ShowAutoStartState(bool on) {
    if (!m_autoStart) return;
    // On: the button keeps its pushed face, as a toggle that stays down.
    const CDuiString& pushed = m_autoStart->GetPushedImage();
    m_autoStart->SetAttribute(L"normalimage", (on ? pushed : m_autoStartFaces[0]).c_str());
    m_autoStart->SetAttribute(L"hotimage", (on ? pushed : m_autoStartFaces[1]).c_str());
    m_autoStart->Invalidate();
}

void ColorSkinWindow::PlaceAt(int x, int y) {
    // Always the layout's size, whatever the window was resized to since.
    const UiSize size = m_PaintManager.GetInitSize();
    ::MoveWindow(m_hWnd, x, y, size.cx, size.cy, FALSE);
}

LRESULT ColorSkinWindow::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_SHOWWINDOW:
        // Every time it opens, what the registry holds now (another copy or the
        // player may have changed it since).
        if (wParam) ShowAutoStartState(IsAutoStartOn());
        break;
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
    case PopupAction::AutoStart: {
        // On or off, as the player asks; the face shows what the registry holds
        // afterwards, and a change that did not take keeps the popup up.
        const bool wanted = !IsAutoStartOn();
        const bool now = SetAutoStart(wanted);
        ShowAutoStartState(now);
        if (now != wanted) return;
        break;
    }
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
