// The login window: the program's first window and, until the game starts, its
// main one. It keeps the login web overlay glued over a fixed rectangle of
// itself. Destroying it ends the program.
#pragma once

#include "skin/win/WindowImplBase.h"

class CMircroClientWebFrame;

class CMicroClientLogin : public WindowImplBase {
public:
    CMicroClientLogin() = default;
    ~CMicroClientLogin() override;

    LPCWSTR GetWindowClassName() const override { return L"VexaClientFrame"; }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void InitWindow() override;
    void OnClick(TNotifyUI& msg) override;
    CDuiString GetSkinFolder() override { return L".\\"; }
    CDuiString GetSkinFile() override { return L"login.xml"; }
    // Enter and Escape do nothing here; Escape in particular must not close the window.
    LRESULT ResponseDefaultKeyEvent(WPARAM) override { return 0; }
    UILIB_RESOURCETYPE GetResourceType() const override { return UILIB_ZIPRESOURCE; }
    UINT GetResourceID() const override { return 101; }

    CMircroClientWebFrame* GetOverlay() const { return m_overlay; }
    // The overlay's window went away before ours: stop placing it.
    void ForgetOverlay(CMircroClientWebFrame* overlay);

protected:
    void OnFinalMessage(HWND hWnd) override;
    LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

private:
    CMircroClientWebFrame* m_overlay = nullptr;
};

// The single login window object, created on first use. Returns null once the
// object has deleted itself at shutdown.
CMicroClientLogin* GetMicroClientLogin();
