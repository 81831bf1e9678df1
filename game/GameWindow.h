// The game window: the game page in a web browser control under a title strip
// with the logo, the page title, the toolbar and the window buttons. It owns the
// tray icon and opens the settings popup. One per run, made by the login overlay's
// hand-off; it never closes on its own, leaving always goes through ConfirmExit.
#pragma once

#include "client/PageFailureCover.h"
#include "game/GamePlacementWin.h"
#include "game/TrayIcon.h"
#include "skin/win/WebBrowser.h"
#include "client/StageWindows.h"

class ColorSkinWindow;

class CMircroClientPlayFrame : public StageWindow, public CWebBrowserEventHandler {
public:
    CMircroClientPlayFrame() = default;
    ~CMircroClientPlayFrame() override;

    // The page to show; must be set before Create, whose InitWindow hands it on.
    void SetStartURL(const wchar_t* url) { m_startURL = url ? url : L""; }
    const CDuiString& GetStartURL() const { return m_startURL; }

    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // Keys before they are dispatched: F8 pressed anywhere in this window, its page
    // included (where the player's focus nearly always is), switches full screen.
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
    void InitWindow() override;
    void OnClick(TNotifyUI& msg) override;
    CDuiString GetSkinFile() override { return L"playGameWindow.xml"; }

    void BeforeNavigate2(IDispatch* pDisp, VARIANT* url, VARIANT* flags, VARIANT* targetFrameName, VARIANT* postData,
                         VARIANT* headers, VARIANT_BOOL* cancel) override;
    void NavigateComplete2(IDispatch* pDisp, VARIANT* url, const CDuiString& controlName) override;
    // A game page that cannot be reached is covered by the client's own page.
    void NavigateError(IDispatch* pDisp, VARIANT* url, VARIANT* frame, VARIANT* statusCode,
                       VARIANT_BOOL* cancel) override;
    const PageFailureCover& GetPageFailureCover() const { return m_cover; }
    // The page's title as the page changes it, shown cleaned.
    void TitleChange(const CDuiString& title) override;

    // Asks whether to leave the game; Yes closes the login window, which ends the program.
    void ConfirmExit();
    // The first showing after the hand-off: where the player left the window at the
    // end of the last run (normal, maximized or full screen, per user), pulled onto
    // a screen that is there now; maximized when nothing was saved.
    void ShowAsLeft();
    // A later keyword navigation of the login page: maximized again when the window
    // began so, else only brought forward where the player keeps it.
    void ComeBackForHandOff();
    // Places the settings popup under `button` and shows it, creating it on first use.
    void ShowSettingsPopup(CControlUI* button);

    const CTrayIcon& GetTrayIcon() const { return m_tray; }
    // The first size, 1286 x 768 at 100 %: made at the largest scale up to its
    // monitor's at which that fits.
    UiSize DesignSize() override { return UiSize{kFirstWidth, kFirstHeight}; }
    static constexpr int kFirstWidth = 1286;
    static constexpr int kFirstHeight = 768;
    ColorSkinWindow* GetSettingsPopup() const { return m_settingsPopup; }

protected:
    // Full screen stays full screen, on the monitor the window went to.
    LRESULT OnDpiChanged(int dpi, const RECT& suggested) override;
    void OnScaleChanged() override;

private:
    // The logo: the application's icon made at the box's size at this scale.
    void RegisterLogo();
    // The client's own messages (the shell's TaskbarCreated among them): true when
    // `uMsg` was one, answered with 0.
    bool HandleClientMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    void SetPageTitle(const CDuiString& title);
    // The pair of sound buttons as the player has it.
    void ShowMuteState();
    void SetPlayerMuted(bool muted);
    // The restore and maximize pair for a window that is not maximized: "maxbtn" shows.
    void ShowNormalButtons();

    CWebBrowserUI* m_browser = nullptr;
    CTrayIcon m_tray;
    CControlUI* m_maxButton = nullptr;
    CControlUI* m_restoreButton = nullptr;
    CDuiString m_startURL;
    ColorSkinWindow* m_settingsPopup = nullptr;  // not owned: it deletes itself with its window
    PageFailureCover m_cover;
    CControlUI* m_muteButton = nullptr;
    CControlUI* m_unmuteButton = nullptr;
    GamePlacementWin m_placement;  // where it is when normal; saved and restored across runs
    bool m_placedAsSaved = false;  // shown where the last run left it, not maximized
};
