#include "game/AutoStartWin.h"

#include <windows.h>

#include <string>

#include "game/AutoStart.h"

bool RegisterAutoStart() {
    HKEY key = nullptr;
    // KEY_WOW64_64KEY: the 32-bit build must write the key 64-bit Windows reads at logon.
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                        KEY_ALL_ACCESS | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) {
        return false;
    }
    // GetModuleFileNameW truncates silently: grow until the whole path fits.
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    for (;;) {
        length = ::GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length < path.size() || path.size() >= 32768) break;
        path.assign(path.size() * 2, L'\0');
    }
    if (length == 0 || length >= path.size()) {
        ::RegCloseKey(key);
        return true;  // nothing to write; the popup hides as after any action
    }
    path.resize(length);
    const std::wstring command = AutoStartCommand(path);
    // REG_SZ with its terminating null counted in the size.
    const DWORD bytes = static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t));
    const LSTATUS written = ::RegSetValueExW(key, L"TEST", 0, REG_SZ,
                                             reinterpret_cast<const BYTE*>(command.c_str()), bytes);
    ::RegCloseKey(key);
    return written == ERROR_SUCCESS;
}
