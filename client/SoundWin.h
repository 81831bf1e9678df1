// The game's sound, the Win32 half: this process's audio session on the default
// output device, muted or not as SoundMuted decides (the page plays through the
// browser control, which runs in this process and so in this session). The player's
// choices are kept per user. With no sound device every call fails quietly.
#pragma once

#include <windows.h>

#include "client/Sound.h"

class SessionVolume;

class ClientSound {
public:
    // The player's last choices, from the per-user settings, applied at once.
    void Load();
    bool PlayerMuted() const { return m_state.playerMuted; }
    bool MuteWhenHidden() const { return m_state.muteWhenHidden; }
    bool Concealed() const { return m_state.concealed; }
    // The player's choices are remembered; the rest is only the moment's.
    void SetPlayerMuted(bool muted);
    void SetMuteWhenHidden(bool on);
    void SetGameHidden(bool hidden);
    void SetConcealed(bool concealed);
    // Whether the session is silent by the rules (what was last asked of it).
    bool Muted() const { return SoundMuted(m_state); }

    // Mutes or unmutes this process's session on the default render device; false
    // when there is no device (or no audio service).
    bool SetSessionMuted(bool muted);
    // The session's mute as the audio service keeps it; false when it cannot be read.
    bool ReadSessionMuted(bool& muted);

private:
    void Apply();
    SessionVolume& Session();

    SoundState m_state;
    // What the session was last set to. A session starts heard, so a client that is
    // not muted never asks the audio service at all (finding a device costs time).
    bool m_sessionMuted = false;
    // The audio service's handle on the session, made at the first call that needs
    // it and never released (see Session()).
    SessionVolume* m_session = nullptr;
};
