#include "game/SettingsPopup.h"

#include "client/ClientContext.h"
#include "client/BossKeyWin.h"
#include "client/SoundWin.h"
#include "game/SettingsPopupActions.h"
#include "game/AutoStartWin.h"
#include "game/BrowserCacheWin.h"
#include "game/FullScreenWin.h"
#include "resources/SkinNames.h"
#include "resources/PlayerText.h"

void HeldFace::Attach(CControlUI* control) {
    m_button = dynamic_cast<CButtonUI*>(control);
    if (!m_button) return;
    m_faces[0] = m_button->GetNormalImage();
    m_faces[1] = m_button->GetHotImage();
}

void HeldFace::Show(bool held) {
    if (!m_button) return;
    const CDuiString& pushed = m_button->GetPushedImage();
    m_button->SetAttribute(L"normalimage", (held ? pushed : m_faces[0]).c_str());
    m_button->SetAttribute(L"hotimage", (held ? pushed : m_faces[1]).c_str());
    m_button->Invalidate();
}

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
    m_autoStart.Attach(m_PaintManager.FindControl(kCtlAutoStartItem));
    m_clearing.Attach(m_PaintManager.FindControl(kCtlClearCacheItem));
    m_muteWhenHidden.Attach(m_PaintManager.FindControl(kCtlMuteWhenHiddenItem));
    PlaceAt(m_anchorX, m_anchorY);
}

void ColorSkinWindow::ShowState() {
    // What the registry holds now (another copy or the player may have changed it since).
    m_autoStart.Show(IsAutoStartOn());
    m_clearing.Show(IsClearingBrowserCache());
    m_muteWhenHidden.Show(Client().sound.MuteWhenHidden());
    ShowBossKeyState();
}

void ColorSkinWindow::ShowBossKeyState() {
    CControlUI* line = m_PaintManager.FindControl(kCtlBossKeyState);
    if (!line) return;
    const BossKey& key = Client().bossKey;
    switch (key.State()) {
    case BossKeyState::Active:
        line->SetText(HotKeyText(key.Key()).c_str());
        line->SetAttribute(L"textcolor", L"#FF1D3F6E");
        break;
    case BossKeyState::Unavailable:
        // Another program holds the combination: the player learns why it does nothing.
        line->SetText(kTextBossKeyUnavailable);
        line->SetAttribute(L"textcolor", L"#FFB0281C");
        break;
    case BossKeyState::Off:
        line->SetText(kTextBossKeyOff);
        line->SetAttribute(L"textcolor", L"#FF6A7F99");
        break;
    }
    line->Invalidate();
}

int ColorSkinWindow::ChooseDpi(int dpi, UiSize room) {
    const CPaintManagerUI* owner = CPaintManagerUI::FromWindow(m_owner);
    return owner ? owner->GetDpi() : WindowImplBase::ChooseDpi(dpi, room);
}

void ColorSkinWindow::PlaceAt(int x, int y) {
    if (const CPaintManagerUI* owner = CPaintManagerUI::FromWindow(m_owner)) m_PaintManager.SetDpi(owner->GetDpi());
    // Always the layout's size, whatever the window was resized to since.
    const UiSize size = m_PaintManager.Scaled(m_PaintManager.GetInitSize());
    ::MoveWindow(m_hWnd, x, y, size.cx, size.cy, FALSE);
}

LRESULT ColorSkinWindow::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_SHOWWINDOW:
        // Every time it opens, things as they are now.
        if (wParam) ShowState();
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
        m_autoStart.Show(now);
        if (now != wanted) return;
        break;
    }
    case PopupAction::ClearCache:
        // In the background: a large cache takes a while. A click while a walk runs
        // does nothing; the game window says when it is done.
        if (StartClearingBrowserCache(m_owner, WM_CACHE_CLEARED)) m_clearing.Show(true);
        break;
    case PopupAction::MuteWhenHidden:
        Client().sound.SetMuteWhenHidden(!Client().sound.MuteWhenHidden());
        m_muteWhenHidden.Show(Client().sound.MuteWhenHidden());
        break;
    case PopupAction::Hide:
        break;
    }
    ShowWindow(false);
}

LRESULT ColorSkinWindow::ResponseDefaultKeyEvent(WPARAM wParam) {
    if (wParam != VK_ESCAPE) return FALSE;
    Close();
    return TRUE;
}

void ColorSkinWindow::OnFinalMessage(HWND hWnd) {
    if (::IsWindow(m_owner)) {
        ::SendMessageW(m_owner, WM_SETTINGS_POPUP_GONE, 0, reinterpret_cast<LPARAM>(this));
    }
    StageWindow::OnFinalMessage(hWnd);  // deletes this
}
