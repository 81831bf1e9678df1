#include "game/GameWindow.h"
#include "resources/PlayerText.h"
#include "resources/SkinNames.h"

#include <optional>

#include "client/ClientContext.h"
#include "client/ClientExit.h"
#include "client/SoundWin.h"
#include "client/UserSettings.h"
#include "client/UserSettingsWin.h"
#include "game/BrowserCacheWin.h"
#include "game/SettingsPopup.h"
#include "game/FullScreen.h"
#include "game/FullScreenWin.h"
#include "game/GamePlacementWin.h"
#include "game/PageTitle.h"
#include "game/Toolbar.h"
#include "game/SettingsPopupActions.h"
#include "skin/win/Dpi.h"
#include "skin/win/WinUtil.h"
#include "skin/win/IconBitmap.h"
#include "resources/resource.h"
#include "skin/win/ModuleState.h"

CMircroClientPlayFrame::~CMircroClientPlayFrame() {
    m_tray.Remove();
}

void CMircroClientPlayFrame::InitWindow() {
    // Resizable by the kit's sizing bands, not by a system frame.
    LONG_PTR style = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE);
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_THICKFRAME));

    AttachBrowser(m_startURL.c_str());
    m_maxButton = m_PaintManager.FindControl(kCtlMaxButton);
    m_restoreButton = m_PaintManager.FindControl(kCtlRestoreButton);
    m_muteButton = m_PaintManager.FindControl(kCtlMuteButton);
    m_unmuteButton = m_PaintManager.FindControl(kCtlUnmuteButton);
    ShowMuteState();
    // The game's name until the page gives a title: the creation title is only our
    // window class's name, which the task bar and Alt+Tab would show otherwise.
    if (CControlUI* label = m_PaintManager.FindControl(kCtlTitle)) label->SetText(Client().config.clientName.c_str());
    ::SetWindowTextW(m_hWnd, Client().config.clientName.c_str());

    const UiSize first = m_PaintManager.Scaled(DesignSize());
    ResizeClient(first.cx, first.cy);
    m_placement.NoteNormalRect(m_hWnd);
    m_tray.Add(m_hWnd);
    RegisterLogo();
}

void CMircroClientPlayFrame::RegisterLogo() {
    // The icon at the size the logo's box has at this scale (16 at 100 %), so it is
    // drawn 1:1: the tray's icon has the system's small-icon size, which need not be.
    const int side = m_PaintManager.Scaled(16);
    const HICON icon = static_cast<HICON>(
        ::LoadImageW(UiModule().instance, MAKEINTRESOURCEW(IDI_APP_ICON), IMAGE_ICON, side, side, 0));
    UiBitmap logo;
    const bool made = IconToBitmap(icon ? icon : m_tray.GetIcon(), logo);
    if (icon) ::DestroyIcon(icon);
    if (!made) return;
    // Blended where the icon is see-through; copied, its see-through corners would
    // show black on the title strip.
    if (!m_PaintManager.AddImage(L"Logo.png", logo, HasTransparency(logo))) return;
    if (CControlUI* box = m_PaintManager.FindControl(kCtlLogo)) box->SetBkImage(L"Logo.png");
}

LRESULT CMircroClientPlayFrame::OnDpiChanged(int dpi, const RECT& suggested) {
    if (!(::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_POPUP)) return BrowserStageWindow::OnDpiChanged(dpi, suggested);
    // Still full screen: where entering it puts a window on the monitor it is on now.
    const UiMonitorAreas monitor = UiMonitorOfRect(suggested);
    m_PaintManager.SetDpi(ChooseDpi(dpi, UiSizeOf(monitor.work)));
    const FullScreenStep step = NextFullScreenStep(0, monitor.whole, monitor.work);
    ::SetWindowPos(m_hWnd, nullptr, step.x, step.y, step.width, step.height, SWP_NOZORDER | SWP_NOACTIVATE);
    OnScaleChanged();
    return 0;
}

void CMircroClientPlayFrame::OnScaleChanged() {
    // The new scale dropped every picture made at the old one, the logo among them.
    RegisterLogo();
    BrowserStageWindow::OnScaleChanged();
}

void CMircroClientPlayFrame::OnClick(TNotifyUI& msg) {
    CControlUI* sender = msg.pSender;
    if (!sender) return;
    const GameClickAction action = GameClickFor(sender->GetName());
    switch (action.kind) {
    case GameClick::Restore:
        sender->SetVisible(false);
        if (m_maxButton) m_maxButton->SetVisible(true);
        ::ShowWindow(m_hWnd, SW_RESTORE);
        break;
    case GameClick::Maximize:
        sender->SetVisible(false);
        if (m_restoreButton) m_restoreButton->SetVisible(true);
        ::ShowWindow(m_hWnd, SW_SHOWMAXIMIZED);
        break;
    case GameClick::Hide:
        // Also takes the taskbar button away; the tray icon brings the window back.
        ::ShowWindow(m_hWnd, SW_HIDE);
        break;
    case GameClick::Minimize:
        ::ShowWindow(m_hWnd, SW_MINIMIZE);
        break;
    case GameClick::Close:
        ConfirmExit();
        break;
    case GameClick::Reload:
        // Over a page that failed, reloading is trying the failed address again.
        ReloadPage();
        break;
    case GameClick::OpenPage:
        OpenOutside(action.page);
        break;
    case GameClick::Settings:
        ShowSettingsPopup(sender);
        break;
    case GameClick::Mute:
        SetPlayerMuted(true);
        break;
    case GameClick::Unmute:
        SetPlayerMuted(false);
        break;
    case GameClick::None:
        break;
    }
}

bool CMircroClientPlayFrame::HandleClientMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == TaskbarCreatedMessage() && uMsg != 0) {
        // The shell restarted: without its icon a game hidden in the tray could not
        // be brought back.
        m_tray.AddAgain();
        return true;
    }
    switch (uMsg) {
    case WM_CLIENT_CONCEALED:
        m_tray.Conceal(wParam != 0);
        return true;
    case WM_CACHE_CLEARED:
        if (m_settingsPopup) m_settingsPopup->ShowState();
        m_tray.ShowBalloon(Client().config.clientName.c_str(), kTextCacheCleared);
        return true;
    case WM_SETTINGS_POPUP_GONE:
        if (reinterpret_cast<ColorSkinWindow*>(lParam) == m_settingsPopup) m_settingsPopup = nullptr;
        return true;
    default:
        return false;
    }
}

LRESULT CMircroClientPlayFrame::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (HandleClientMessage(uMsg, wParam, lParam)) return 0;
    switch (uMsg) {
    case WM_TRAYICON:
        HandleTrayCallback(m_hWnd, lParam);
        return 1;
    case WM_COMMAND:
        if (LOWORD(wParam) == ID_TRAY_SHOW) {
            ShowIfHidden(m_hWnd);
        } else if (LOWORD(wParam) == ID_TRAY_MUTE) {
            SetPlayerMuted(!Client().sound.PlayerMuted());
        } else if (LOWORD(wParam) == ID_TRAY_EXIT) {
            const HWND self = m_hWnd;
            ConfirmExit();
            // The question runs a message loop of its own, in which the login window
            // may have ended and taken this window, and this object, with it.
            if (!IsAttached(self, this)) return 0;
        }
        break;
    case WM_CLOSE:
        // Alt+F4, the system menu and the kit's SC_CLOSE all end here: the game
        // window never closes itself, it asks and closes the login window instead.
        ConfirmExit();
        return 1;
    case WM_KEYDOWN:
        // A key sent straight to the window; one from the message loop was handled
        // before it was dispatched (MessageHandler) and does not come here.
        if (IsFullScreenKey(wParam, lParam)) ToggleFullScreen(m_hWnd);
        break;
    case WM_WINDOWPOSCHANGED: {
        const LRESULT result = BrowserStageWindow::HandleMessage(uMsg, wParam, lParam);
        m_placement.NoteNormalRect(m_hWnd);
        // Minimized or in the tray: out of sight, and silent if the player asked for that.
        Client().sound.SetGameHidden(!::IsWindowVisible(m_hWnd) || ::IsIconic(m_hWnd));
        return result;
    }
    case WM_DESTROY:
        m_placement.Save(m_hWnd);
        break;
    default:
        break;
    }
    return BrowserStageWindow::HandleMessage(uMsg, wParam, lParam);
}

LRESULT CMircroClientPlayFrame::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
    if (uMsg == WM_KEYDOWN && wParam == VK_F8) {
        // Taken here, so the page does not see it and the window's own handling does
        // not switch a second time.
        if (IsFullScreenKey(wParam, lParam)) ToggleFullScreen(m_hWnd);
        bHandled = true;
        return 0;
    }
    return BrowserStageWindow::MessageHandler(uMsg, wParam, lParam, bHandled);
}

void CMircroClientPlayFrame::ConfirmExit() {
    if (::MessageBoxW(m_hWnd, kTextExitQuestion, kTextNoticeCaption, MB_YESNO | MB_ICONINFORMATION) != IDYES) {
        return;
    }
    // The program's end; on its way it takes this window.
    RequestClientExit();
}

void CMircroClientPlayFrame::SetPlayerMuted(bool muted) {
    Client().sound.SetPlayerMuted(muted);
    ShowMuteState();
}

void CMircroClientPlayFrame::ShowMuteState() {
    const bool muted = Client().sound.PlayerMuted();
    if (m_muteButton) m_muteButton->SetVisible(!muted);
    if (m_unmuteButton) m_unmuteButton->SetVisible(muted);
}

void CMircroClientPlayFrame::ShowNormalButtons() {
    if (m_restoreButton) m_restoreButton->SetVisible(false);
    if (m_maxButton) m_maxButton->SetVisible(true);
}

void CMircroClientPlayFrame::ShowAsLeft() {
    const std::optional<GameWindowState> state = m_placement.PlaceAsSaved(m_hWnd);
    if (!state) {
        SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        return;
    }
    m_placedAsSaved = true;
    switch (*state) {
    case GameWindowState::Normal:
        ShowNormalButtons();
        ::SetForegroundWindow(m_hWnd);
        break;
    case GameWindowState::Maximized:
        ::ShowWindow(m_hWnd, SW_MAXIMIZE);
        break;
    case GameWindowState::FullScreen:
        ToggleFullScreen(m_hWnd);
        break;
    }
}

void CMircroClientPlayFrame::ComeBackForHandOff() {
    if (!m_placedAsSaved) {
        SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        return;
    }
    if (!::IsWindowVisible(m_hWnd)) ::ShowWindow(m_hWnd, SW_SHOW);
    if (::IsIconic(m_hWnd)) ::ShowWindow(m_hWnd, SW_RESTORE);
    ::SetForegroundWindow(m_hWnd);
}

void CMircroClientPlayFrame::ShowSettingsPopup(CControlUI* button) {
    if (!button) return;
    RECT wr = {};
    ::GetWindowRect(m_hWnd, &wr);
    const UiSize anchor = PopupAnchor(UiRect{wr.left, wr.top, wr.right, wr.bottom}, button->GetPos());
    if (!m_settingsPopup) {
        m_settingsPopup = ColorSkinWindow::Open(m_hWnd, anchor.cx, anchor.cy);
        return;
    }
    m_settingsPopup->PlaceAt(anchor.cx, anchor.cy);
    m_settingsPopup->ShowWindow(true, true);
}

namespace {

class TitleTarget : public IPageTitleTarget {
public:
    TitleTarget(CPaintManagerUI& pm, HWND window) : m_label(pm.FindControl(kCtlTitle)), m_window(window) {}
    bool HasTitleLabel() const override { return m_label != nullptr; }
    void SetTitleLabel(const CDuiString& title) override { m_label->SetText(title.c_str()); }
    void SetWindowTitle(const CDuiString& title) override { ::SetWindowTextW(m_window, title.c_str()); }

private:
    CControlUI* m_label;
    HWND m_window;
};

}  // namespace

void CMircroClientPlayFrame::NavigateComplete2(const std::wstring& url, bool topLevel) {
    BrowserStageWindow::NavigateComplete2(url, topLevel);
    // Frames complete too; the title always comes from the top document.
    if (CWebBrowserUI* browser = Browser()) SetPageTitle(browser->GetDocumentTitle());
}

void CMircroClientPlayFrame::TitleChange(const CDuiString& title) {
    // Only the top document's title comes this way, as the page sets it.
    SetPageTitle(title);
}

void CMircroClientPlayFrame::SetPageTitle(const CDuiString& title) {
    TitleTarget target(m_PaintManager, m_hWnd);
    ApplyPageTitle(title, target);
}
