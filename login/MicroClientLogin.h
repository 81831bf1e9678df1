// The login window: the program's first window and, until the game starts, its
// main one. Destroying it ends the program.
#pragma once

#include "skin/win/WindowImplBase.h"

class CMicroClientLogin : public WindowImplBase {
public:
    CMicroClientLogin() = default;
    ~CMicroClientLogin() override;

    LPCWSTR GetWindowClassName() const override { return L"VexaClientFrame"; }
    CDuiString GetSkinFolder() override { return L".\\"; }
    CDuiString GetSkinFile() override { return L"login.xml"; }
    UILIB_RESOURCETYPE GetResourceType() const override { return UILIB_ZIPRESOURCE; }
    UINT GetResourceID() const override { return 101; }

    void InitWindow() override;
    // Enter and Escape do nothing here; Escape in particular must not close the window.
    LRESULT ResponseDefaultKeyEvent(WPARAM) override { return 0; }

protected:
    void OnFinalMessage(HWND hWnd) override;
    LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
};

// The single login window object, created on first use. Returns null once the
// object has deleted itself at shutdown.
CMicroClientLogin* GetMicroClientLogin();
