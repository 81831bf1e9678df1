// What the client's windows share: the window class, the skin package they read,
// the private messages between them, the StageWindow base and how one is made. One
// place for each number: the package id and the tray callback are checked against
// what they stand for when the program is compiled, the private messages against the
// kit's own and the registered range. The login and game windows' own titles and
// styles are in login/LoginStage.h and game/GameWindow.h.
#pragma once

#include <windows.h>

#include "resources/resource.h"
#include "skin/win/PaintManager.h"
#include "skin/win/WindowImplBase.h"

// The login window, its overlay and the game window share one registered class.
constexpr wchar_t kStageWindowClass[] = L"VexaClientFrame";

// The skin package every stage window reads (resource ZIPRES 101).
constexpr UINT kSkinPackageId = IDR_SKIN_PACKAGE;
static_assert(kSkinPackageId == 101, "the skin package's resource id");

// The shell's tray callback to the game window, as the tray icon was registered with it.
constexpr UINT WM_TRAYICON = WM_USER + 1;
static_assert(WM_TRAYICON == 1025, "the tray callback message");

// The client's private messages: one base, each the next number (the kit's repaint
// message lies in the same range and must not be taken). The shell's tray callback
// above is not one of them: its number is the one the icon was registered with.
enum ClientMessage : UINT {
    WM_CLIENT_FIRST = WM_APP + 0x3B0,
    // The settings popup telling the game window it is gone (lParam: the popup).
    WM_SETTINGS_POPUP_GONE = WM_CLIENT_FIRST,
    // The login window making its overlay: posted as the window is made, so the
    // overlay (whose browser takes a while) comes once the message loop runs.
    WM_LOGIN_MAKE_OVERLAY,
    // Sent by the boss key to each of our windows, hidden ones included: wParam 1 just
    // before the whole client is hidden, 0 once it is shown again (the game window
    // takes its tray icon away and back).
    WM_CLIENT_CONCEALED,
    // The browser cache's walk (a thread of its own) has ended: to the game window.
    WM_CACHE_CLEARED,
    WM_CLIENT_END  // one past the last
};
static_assert(WM_CLIENT_END < 0xC000, "private messages, below the registered ones");
static_assert(WM_UI_REPAINT < WM_CLIENT_FIRST || WM_UI_REPAINT >= WM_CLIENT_END,
              "the kit's repaint message is not one of the client's");

// ---- the stage windows' common ground --------------------------------------------------------

// What the login window, its overlay and the game window share: the class, the
// layouts from the embedded skin package, no default keys (Enter and Escape must
// neither close the login window nor the game), and an object that lives exactly
// as long as its window. The settings popup and the page-failure cover are stage
// windows too, each with a class name of its own.
class StageWindow : public WindowImplBase {
public:
    LPCWSTR GetWindowClassName() const override { return kStageWindowClass; }
    CDuiString GetSkinFolder() override { return L".\\"; }
    UILIB_RESOURCETYPE GetResourceType() const override { return UILIB_ZIPRESOURCE; }
    UINT GetResourceID() const override { return kSkinPackageId; }
    LRESULT ResponseDefaultKeyEvent(WPARAM) override { return 0; }

protected:
    void OnFinalMessage(HWND) override { delete this; }
};

// Makes the native window of `window`, a heap object that deletes itself at its
// final message. On failure (null) the object is gone either way: deleted here when
// no native window was ever attached to it, or already at its own final message
// when one came and went. The caller must not touch `window` after a null return.
HWND CreateSelfDeleting(CWindowWnd* window, HWND parent, LPCWSTR title, DWORD style, DWORD exStyle, int x = 0,
                        int y = 0, int cx = 0, int cy = 0);

// The stage windows the whole process reaches, kept in the client's context
// (Client().stages, client/ClientContext.h).
struct ClientStages {
    StageWindow* login = nullptr;  // the login window: its end is the program's end
    bool loginGone = false;        // it deleted itself at shutdown: never made again
};
