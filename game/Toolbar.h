// What a click on the game window's title strip does: the window buttons, the
// page's reload, the built-in pages and the settings popup. Portable, so the table
// is tested without a window; GameWindow only carries it out.
#pragma once

#include "skin/core/UiTypes.h"

enum class GameClick {
    None,
    Restore,   // show the window in its normal size, swap to the maximize button
    Maximize,  // maximize, swap to the restore button
    Hide,      // off the screen and the taskbar; the tray brings it back
    Minimize,
    Close,     // the exit question
    Reload,    // the browser reloads its page
    OpenPage,  // a built-in page in the default browser
    Settings,  // the settings popup
    Mute,      // silence the game, swap to the unmute button
    Unmute,    // the game's sound back, swap to the mute button
};

struct GameClickAction {
    GameClick kind = GameClick::None;
    const wchar_t* page = nullptr;  // for OpenPage
};

// What a click on the control `name` does; names compare exactly, case included.
GameClickAction GameClickFor(const CDuiString& name);
