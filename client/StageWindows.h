// How the client's windows are made and what they say to each other: the window
// class they share, the titles and styles they are created with, the skin package
// they read and the private messages between them. One place for each number, and
// each checked against what it stands for when the program is compiled.
#pragma once

#include <windows.h>

#include "resources/resource.h"
#include "skin/win/PaintManager.h"
#include "skin/win/WindowImplBase.h"

// The login window, its overlay and the game window share one registered class.
constexpr wchar_t kStageWindowClass[] = L"VexaClientFrame";
constexpr wchar_t kLoginCreationTitle[] = L"VexaClient";  // replaced by the game's name at once
constexpr wchar_t kOverlayTitle[] = L"VexaWindow";
constexpr wchar_t kGameCreationTitle[] = L"VexaClientFrame";

// The login window and its overlay are made as bordered popups with a caption that
// the kit takes away again at once.
constexpr DWORD kLoginWindowStyle = 0x96C80000;
static_assert(kLoginWindowStyle == (WS_POPUPWINDOW | WS_CAPTION | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
              "the login window's creation style");
// The game window is made as an ordinary overlapped window, shown.
constexpr DWORD kGameWindowStyle = 0x10CF0000;
static_assert(kGameWindowStyle == (WS_VISIBLE | WS_OVERLAPPEDWINDOW), "the game window's creation style");

// The overlay makes itself a plain layered popup: no caption, no clipping of the
// browser's window, and...
constexpr DWORD kOverlayStyleKept = 0xFD3FFFFF;
static_assert(kOverlayStyleKept == ~static_cast<DWORD>(WS_CAPTION | WS_CLIPCHILDREN), "what the overlay drops");
constexpr DWORD kOverlayStyleAdded = 0x84000000;
static_assert(kOverlayStyleAdded == (WS_POPUP | WS_CLIPSIBLINGS), "what the overlay adds");
// ...none of the extended styles of dialog frames, mirroring or the task bar (and an
// undefined bit, 0x00800000), but layered, for its colour key, whatever it had.
constexpr DWORD kOverlayExStyleKept = 0xFF30FFFE;
static_assert(kOverlayExStyleKept ==
                  ~static_cast<DWORD>(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_STATICEDGE | WS_EX_APPWINDOW |
                                      WS_EX_LAYERED | WS_EX_LAYOUTRTL | 0x00800000),
              "the extended styles the overlay drops");
constexpr DWORD kOverlayExStyleAdded = 0x00080000;
static_assert(kOverlayExStyleAdded == WS_EX_LAYERED, "the overlay is layered");

// The skin package every stage window reads (resource ZIPRES 101).
constexpr UINT kSkinPackageId = IDR_SKIN_PACKAGE;
static_assert(kSkinPackageId == 101, "the skin package's resource id");

// Private messages: the shell's tray callback to the game window, the settings
// popup telling the game window it is gone, and the login window's own (the kit's
// repaint message lies in the same range and must not be taken).
constexpr UINT WM_TRAYICON = WM_USER + 1;
static_assert(WM_TRAYICON == 1025, "the tray callback message");
constexpr UINT WM_SETTINGS_POPUP_GONE = WM_APP + 0x3B0;
static_assert(WM_SETTINGS_POPUP_GONE < 0xC000 && WM_SETTINGS_POPUP_GONE != WM_UI_REPAINT,
              "the popup's message is a private one of its own");
// The login window making its overlay, once its own first frame is on screen.
constexpr UINT WM_LOGIN_MAKE_OVERLAY = WM_APP + 0x3B1;
static_assert(WM_LOGIN_MAKE_OVERLAY < 0xC000 && WM_LOGIN_MAKE_OVERLAY != WM_UI_REPAINT &&
                  WM_LOGIN_MAKE_OVERLAY != WM_SETTINGS_POPUP_GONE,
              "the login window's message is a private one of its own");

// Sent by the boss key to each of our windows, hidden ones included: wParam 1 just
// before the whole client is hidden, 0 once it is shown again (the game window takes
// its tray icon away and back).
constexpr UINT WM_CLIENT_CONCEALED = WM_APP + 0x3B2;
static_assert(WM_CLIENT_CONCEALED < 0xC000 && WM_CLIENT_CONCEALED != WM_UI_REPAINT &&
                  WM_CLIENT_CONCEALED != WM_SETTINGS_POPUP_GONE && WM_CLIENT_CONCEALED != WM_LOGIN_MAKE_OVERLAY,
              "the boss key's message is a private one of its own");
// The browser cache's walk (a thread of its own) has ended: to the game window.
constexpr UINT WM_CACHE_CLEARED = WM_APP + 0x3B3;
static_assert(WM_CACHE_CLEARED < 0xC000 && WM_CACHE_CLEARED != WM_UI_REPAINT &&
                  WM_CACHE_CLEARED != WM_CLIENT_CONCEALED && WM_CACHE_CLEARED != WM_SETTINGS_POPUP_GONE &&
                  WM_CACHE_CLEARED != WM_LOGIN_MAKE_OVERLAY,
              "the cache walk's message is a private one of its own");

// ---- the stage windows' common ground --------------------------------------------------------

// What the login window, its overlay and the game window share: the class, the
// layouts from the embedded skin package, no default keys (Enter and Escape must
// neither close the login window nor the game), and an object that lives exactly
// as long as its window.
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

// The stage windows the whole process reaches, in one place.
struct ClientStages {
    StageWindow* login = nullptr;  // the login window: its end is the program's end
    bool loginGone = false;        // it deleted itself at shutdown: never made again
};
ClientStages& Stages();
