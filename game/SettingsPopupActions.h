// The settings popup's rules that need no window: what a notification of one of
// its controls does, and where the popup opens under the settings button.
#pragma once

#include "skin/core/UiTypes.h"

enum class PopupAction {
    Ignore,          // not a click: the popup stays as it is
    FullScreen,      // toggle full screen, then hide
    AutoStart,       // start with Windows turned on or off; hides unless that did not take
    ClearCache,      // clear the browser cache (in the background), then hide
    MuteWhenHidden,  // silent while the game window is minimized or in the tray: on or off, then hide
    Hide,            // a click on anything else
};

// The popup's dispatch: the type "click" in any letter case, then the exact names.
PopupAction PopupActionFor(const CDuiString& type, const CDuiString& name);

// Screen position of the popup's top-left corner: the game window's top-left plus
// the button's bottom-right corner in client coordinates (the skinned window has
// no frame, so its client and window origins coincide).
UiSize PopupAnchor(const UiRect& windowOnScreen, const UiRect& buttonInClient);
