// The login window: the program's first window and, until the game starts, its
// main one. It keeps the login web overlay glued over a fixed rectangle of
// itself. Destroying it ends the program.
#pragma once

#include "app/StageWindows.h"
#include "skin/win/WindowImplBase.h"

class CMircroClientWebFrame;

class CMicroClientLogin : public WindowImplBase {
public:
    CMicroClientLogin();
    ~CMicroClientLogin() override;

    LPCWSTR GetWindowClassName() const override { return kStageWindowClass; }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void InitWindow() override;
    void OnClick(TNotifyUI& msg) override;
    CDuiString GetSkinFolder() override { return L".\\"; }
    CDuiString GetSkinFile() override { return L"login.xml"; }
    // Enter and Escape do nothing here; Escape in particular must not close the window.
    LRESULT ResponseDefaultKeyEvent(WPARAM) override { return 0; }
    UILIB_RESOURCETYPE GetResourceType() const override { return UILIB_ZIPRESOURCE; }
    UINT GetResourceID() const override { return kSkinPackageId; }

    CMircroClientWebFrame* GetOverlay() const { return m_overlay; }
    // Brings the stage the player is in to the front: the game window once the game
    // started (shown again from the tray, restored when minimized, full screen kept),
    // else this window (restored when minimized).
    void ComeForward();
    // The overlay's window went away before ours: stop placing it.
    void ForgetOverlay(CMircroClientWebFrame* overlay);

protected:
    void OnFinalMessage(HWND hWnd) override;
    LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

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
