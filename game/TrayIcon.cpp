#include "game/TrayIcon.h"

#include "client/ClientContext.h"
#include "client/SoundWin.h"
#include "game/Tray.h"
#include "resources/resource.h"
#include "skin/win/PaintManager.h"
#include "skin/win/Scoped.h"
#include "skin/win/ModuleState.h"

// The shell reads the structure by its cbSize: the 32-bit build must hand over the
// full Vista-and-later layout, which ends with guidItem and hBalloonIcon.
static_assert(sizeof(void*) != 4 || sizeof(NOTIFYICONDATAW) == 956, "NOTIFYICONDATAW is not the Vista layout");

void CTrayIcon::Add(HWND owner) {
    HINSTANCE module = UiModule().instance;
    m_icon = static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(IDI_APP_ICON), IMAGE_ICON,
                                             ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON),
                                             LR_DEFAULTCOLOR));
    m_owner = owner;
    m_data = NOTIFYICONDATAW{};
    m_data.cbSize = sizeof(m_data);
    m_data.hWnd = owner;
    m_data.uID = 0;
    m_data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_data.uCallbackMessage = WM_TRAYICON;
    m_data.hIcon = m_icon;
    FillTrayTip(Client().config.clientName, m_data.szTip, ARRAYSIZE(m_data.szTip));
    ::Shell_NotifyIconW(NIM_ADD, &m_data);
}

void CTrayIcon::AddAgain() {
    if (m_data.hWnd && !m_concealed) ::Shell_NotifyIconW(NIM_ADD, &m_data);
}

void CTrayIcon::Conceal(bool concealed) {
    if (!m_data.hWnd || concealed == m_concealed) return;
    m_concealed = concealed;
    if (concealed) ::Shell_NotifyIconW(NIM_DELETE, &m_data);
    else ::Shell_NotifyIconW(NIM_ADD, &m_data);
}

bool CTrayIcon::ShowBalloon(const wchar_t* title, const wchar_t* text) {
    if (!m_data.hWnd || m_concealed) return false;
    // Only the balloon changes: the icon, its tip and its message stay as they are.
    NOTIFYICONDATAW info = m_data;
    info.uFlags = NIF_INFO;
    info.dwInfoFlags = NIIF_INFO | NIIF_NOSOUND;
    lstrcpynW(info.szInfoTitle, title, ARRAYSIZE(info.szInfoTitle));
    lstrcpynW(info.szInfo, text, ARRAYSIZE(info.szInfo));
    return ::Shell_NotifyIconW(NIM_MODIFY, &info) != FALSE;
}

UINT TaskbarCreatedMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

void CTrayIcon::Remove() {
    if (m_data.hWnd) {
        if (!m_concealed) ::Shell_NotifyIconW(NIM_DELETE, &m_data);
        m_data = NOTIFYICONDATAW{};
    }
    m_concealed = false;
    m_owner = nullptr;
    if (m_icon) {
        // Loaded without LR_SHARED, so it is ours to free once the shell lets go of it.
        ::DestroyIcon(m_icon);
        m_icon = nullptr;
    }
}

void ShowIfHidden(HWND window) {
    // IsWindowVisible is true for a minimized window too: that one stays minimized.
    if (!::IsWindowVisible(window)) ::ShowWindow(window, SW_SHOW);
}

void ShowTrayMenu(HWND window) {
    const ScopedMenu menu(::LoadMenuW(UiModule().instance, MAKEINTRESOURCEW(IDR_TRAY_MENU)));
    if (!menu.Get()) return;
    POINT pt = {};
    ::GetCursorPos(&pt);
    HMENU popup = ::GetSubMenu(menu.Get(), 0);
    if (!popup) return;
    ::CheckMenuItem(popup, ID_TRAY_MUTE, MF_BYCOMMAND | (Client().sound.PlayerMuted() ? MF_CHECKED : MF_UNCHECKED));
    // A menu tracked for a window that is not in the foreground does not close when
    // the player clicks elsewhere; and the message posted after it lets the next
    // press on the icon open it again at once.
    ::SetForegroundWindow(window);
    // No TPM_RETURNCMD: the chosen item comes back to `window` as WM_COMMAND.
    ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, pt.x, pt.y, 0, window, nullptr);
    ::PostMessageW(window, WM_NULL, 0, 0);
}

void HandleTrayCallback(HWND window, LPARAM mouseMessage) {
    switch (TrayActionFor(static_cast<uint32_t>(mouseMessage))) {
    case TrayAction::ShowIfHidden:
        ShowIfHidden(window);
        break;
    case TrayAction::OpenMenu:
        ShowTrayMenu(window);
        break;
    case TrayAction::None:
        break;
    }
}
