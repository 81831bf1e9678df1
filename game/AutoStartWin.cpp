#include "game/AutoStartWin.h"

#include <windows.h>

#include <string>

#include "game/AutoStart.h"
#include "skin/win/ModuleState.h"
#include "skin/win/Scoped.h"

bool RegisterAutoStart() {
    ScopedRegKey key;
    // KEY_WOW64_64KEY: the 32-bit build must write the key 64-bit Windows reads at logon.
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                        KEY_ALL_ACCESS | KEY_WOW64_64KEY, key.Put()) != ERROR_SUCCESS) {
        return false;
    }
    // The whole path, however long (the system would cut it off silently).
    const std::wstring path = UiModulePath();
    if (path.empty()) return true;  // nothing to write; the popup hides as after any action
    const std::wstring command = AutoStartCommand(path);
    // REG_SZ with its terminating null counted in the size.
    const DWORD bytes = static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(key.Get(), L"TEST", 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()), bytes) ==
           ERROR_SUCCESS;
}
