// The boss key, the Win32 half: the configured combination registered for the whole
// desktop; pressed, it hides every window of the client at once (the login stage or
// the game window with its task-bar button, the tray icon, an open popup, menu or
// question) and silences it; pressed again, it shows each of them again as it was
// (place, maximized or full screen, the window that had the focus) and the sound
// comes back as the player had it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "client/BossKey.h"

enum class BossKeyState {
    Off,          // the configuration names none (or nothing this program reads)
    Active,       // registered: the key works
    Unavailable,  // another program holds the combination; the client runs without it
};

class BossKey {
public:
    // Registers the combination `text` for `window`, whose thread runs the client's
    // windows; WM_HOTKEY with kBossKeyId comes to it. A second call replaces the first.
    BossKeyState Register(HWND window, const std::wstring& text);
    void Unregister();

    BossKeyState State() const { return m_state; }
    const HotKey& Key() const { return m_key; }
    static constexpr int kBossKeyId = 0x0B05;

    // Hides the client when it shows, shows it again when hidden.
    void Toggle();
    void Conceal();
    void Reveal();
    bool Concealed() const { return m_concealed; }

private:
    HWND m_window = nullptr;
    HotKey m_key;
    BossKeyState m_state = BossKeyState::Off;
    bool m_concealed = false;
    std::vector<HWND> m_hidden;  // what was shown, to show again
    HWND m_active = nullptr;     // and which of them had the focus
};

// The top-level windows of this thread, hidden ones too (the client's windows, its
// message boxes, menus and the browser's own), in the system's z-order.
std::vector<HWND> ThreadTopLevelWindows();
