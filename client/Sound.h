// Whether the game is heard, without Windows: the player's own mute, the option to
// be silent while the game window is minimized or in the tray, and the boss key,
// which hides the whole client and silences it with it. The Win32 half, which
// mutes this process's audio session, is client/SoundWin.h.
#pragma once

struct SoundState {
    bool playerMuted = false;     // the toolbar's or the tray menu's mute
    bool muteWhenHidden = false;  // the settings popup's option
    bool gameHidden = false;      // the game window is minimized or in the tray
    bool concealed = false;       // the boss key hid the client
};

// The session is silent when the player muted it, while the client is hidden by the
// boss key, and while the game window is out of sight if the player asked for that.
bool SoundMuted(const SoundState& state);
