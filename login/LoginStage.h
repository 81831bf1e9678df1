// How the login window and its overlay are made: their creation titles and styles,
// each checked against what it stands for when the program is compiled.
#pragma once

#include <windows.h>

constexpr wchar_t kLoginCreationTitle[] = L"VexaClient";  // replaced by the game's name at once
constexpr wchar_t kOverlayTitle[] = L"VexaWindow";

// The login window and its overlay are made as bordered popups with a caption that
// the kit takes away again at once.
constexpr DWORD kLoginWindowStyle = 0x96C80000;
static_assert(kLoginWindowStyle == (WS_POPUPWINDOW | WS_CAPTION | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
              "the login window's creation style");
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
