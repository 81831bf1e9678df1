// The game window: the game page in a web browser control under a title strip
// with the logo, the page title, the toolbar and the window buttons. It owns the
// tray icon and opens the settings popup. One per run, made by the login overlay's
// hand-off; it never closes on its own, leaving always goes through ConfirmExit.
#pragma once

#include "client/BrowserStageWindow.h"
#include "game/GamePlacementWin.h"
#include "game/TrayIcon.h"
#include "resources/SkinNames.h"

class ColorSkinWindow;

// The game window's creation title (replaced by the game's name at once) and style.
constexpr wchar_t kGameCreationTitle[] = L"VexaClientFrame";
// The game window is made as an ordinary overlapped window, shown.
constexpr DWORD kGameWindowStyle = 0x10CF0000;
static_assert(kGameWindowStyle == (WS_VISIBLE | WS_OVERLAPPEDWINDOW), "the game window's creation style");

class CMircroClientPlayFrame : public BrowserStageWindow {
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

    // After every completed navigation, of frames too, the top document's title.
    void NavigateComplete2(const std::wstring& url, bool topLevel) override;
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
    UiSize DesignSize() override { return UiSize{kGameFirstWidth, kGameFirstHeight}; }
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
    // The restore and maximize pair for a window that is not maximized: the maximize button shows.
    void ShowNormalButtons();

    CTrayIcon m_tray;
    CControlUI* m_maxButton = nullptr;
    CControlUI* m_restoreButton = nullptr;
    CDuiString m_startURL;
    ColorSkinWindow* m_settingsPopup = nullptr;  // not owned: it deletes itself with its window
    CControlUI* m_muteButton = nullptr;
    CControlUI* m_unmuteButton = nullptr;
    GamePlacementWin m_placement;  // where it is when normal; saved and restored across runs
    bool m_placedAsSaved = false;  // shown where the last run left it, not maximized
};
