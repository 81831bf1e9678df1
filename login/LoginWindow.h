// The login window: the program's first window and, until the game starts, its
// main one. It keeps the login web overlay glued over a fixed rectangle of
// itself. Destroying it ends the program.
#pragma once

#include "client/StageWindows.h"

class CMircroClientWebFrame;

class CMicroClientLogin : public StageWindow {
public:
    CMicroClientLogin();
    ~CMicroClientLogin() override;

    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void InitWindow() override;
    void OnClick(TNotifyUI& msg) override;
    CDuiString GetSkinFile() override { return L"login.xml"; }

    CMircroClientWebFrame* GetOverlay() const { return m_overlay; }
    // The configured size, at 100 %: the window is drawn at the largest scale up to
    // its monitor's at which that fits the work area.
    UiSize DesignSize() override;
    // Brings the stage the player is in to the front: the game window once the game
    // started (shown again from the tray, restored when minimized, full screen kept),
    // else this window (restored when minimized).
    void ComeForward();
    // The overlay's window went away before ours: stop placing it.
    void ForgetOverlay(CMircroClientWebFrame* overlay);

protected:
    LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
    // The overlay (and the page over it) takes the window's new scale.
    void OnScaleChanged() override;

private:
    // Makes the web overlay over this window (once; posted by InitWindow).
    void MakeOverlay();

    CMircroClientWebFrame* m_overlay = nullptr;
    UINT m_comeForward = 0;  // ComeForwardMessage of this game's name
};

// The single login window object, created on first use. Returns null once the
// object has deleted itself at shutdown.
CMicroClientLogin* GetMicroClientLogin();

// The message that asks the running client of the game `clientName` to bring its
// current window to the front. A client of another game (another name) has another
// message and does not answer.
UINT ComeForwardMessage(const CDuiString& clientName);
// Asks the running client of `clientName` (in another process) to come forward.
void BringRunningInstanceForward(const CDuiString& clientName);
