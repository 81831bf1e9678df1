// The game window: the game page in a web browser control under a title strip
// with the logo, the page title, the toolbar and the window buttons. It owns the
// tray icon and opens the settings popup. One per run, made by the login overlay's
// hand-off; it never closes on its own, leaving always goes through ConfirmExit.
#pragma once

#include "client/PageFailureCover.h"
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
    // Places the settings popup under `button` and shows it, creating it on first use.
    void ShowSettingsPopup(CControlUI* button);

    const CTrayIcon& GetTrayIcon() const { return m_tray; }
    ColorSkinWindow* GetSettingsPopup() const { return m_settingsPopup; }

private:
    void SetPageTitle(const CDuiString& title);

    CWebBrowserUI* m_browser = nullptr;
    CTrayIcon m_tray;
    CControlUI* m_maxButton = nullptr;
    CControlUI* m_restoreButton = nullptr;
    CDuiString m_startURL;
    ColorSkinWindow* m_settingsPopup = nullptr;  // not owned: it deletes itself with its window
    PageFailureCover m_cover;
};
