// The game window's notification-area icon, the way back to a hidden game window,
// and its two-item menu.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include "client/StageWindows.h"

// WM_TRAYICON is sent by the shell to the game window for mouse events on the icon;
// lParam holds the mouse message (the classic callback form: no NIM_SETVERSION).

class CTrayIcon {
public:
    CTrayIcon() = default;
    ~CTrayIcon() { Remove(); }
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;

    // Loads the small application icon and puts it in the notification area for
    // `owner`, with the game title as its tooltip. Failures are not reported.
    void Add(HWND owner);
    // Puts the same icon back after the task bar was made anew (it forgets every icon
    // when it restarts). Nothing before Add or after Remove.
    void AddAgain();
    // Takes the icon out of the notification area. A second call does nothing.
    void Remove();
    // Takes the icon away for a while (the boss key hides the client) and puts it
    // back; AddAgain does nothing in between. Nothing before Add or after Remove.
    void Conceal(bool concealed);
    // A balloon over the icon with `text` (the end of a long task the player started);
    // whether the shell took it (never while there is no icon to show it on).
    bool ShowBalloon(const wchar_t* title, const wchar_t* text);

    HWND GetOwner() const { return m_owner; }
    // The small application icon (null before Add or when it did not load).
    HICON GetIcon() const { return m_icon; }
    const NOTIFYICONDATAW& GetData() const { return m_data; }

private:
    HWND m_owner = nullptr;
    HICON m_icon = nullptr;
    NOTIFYICONDATAW m_data = {};
    bool m_concealed = false;
};

// The message the shell sends every top-level window when the task bar is made
// (again, after a restart of the shell).
UINT TaskbarCreatedMessage();

// The shell's callback for the icon: a left press or double click shows a hidden
// window (a minimized one stays as it is), a right press opens the tray menu.
void HandleTrayCallback(HWND window, LPARAM mouseMessage);
// Opens menu 105 at the cursor for `window`, its mute item checked while the player
// has the game muted; the chosen item arrives as WM_COMMAND.
void ShowTrayMenu(HWND window);
// The menu's "show" command: shows `window` when it is hidden.
void ShowIfHidden(HWND window);
