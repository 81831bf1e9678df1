#include "game/AutoStartWin.h"

#include <windows.h>

#include <string>
#include <vector>

#include "client/ClientConfig.h"
#include "game/AutoStart.h"
#include "skin/win/ModuleState.h"
#include "skin/win/Scoped.h"

namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// What an older version wrote, machine-wide.
constexpr wchar_t kOldMachineValue[] = L"TEST";

// A REG_SZ value's text, however long; false when there is none.
bool ReadText(HKEY root, REGSAM view, const wchar_t* name, std::wstring& text) {
    ScopedRegKey key;
    if (::RegOpenKeyExW(root, kRunKey, 0, KEY_QUERY_VALUE | view, key.Put()) != ERROR_SUCCESS) return false;
    DWORD type = 0;
    DWORD bytes = 0;
    if (::RegQueryValueExW(key.Get(), name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS || type != REG_SZ)
        return false;
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (::RegQueryValueExW(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes) !=
        ERROR_SUCCESS) {
        return false;
    }
    text.assign(buffer.data());
    return true;
}

void DeleteValue(HKEY root, REGSAM view, const wchar_t* name) {
    ScopedRegKey key;
    if (::RegOpenKeyExW(root, kRunKey, 0, KEY_SET_VALUE | view, key.Put()) == ERROR_SUCCESS)
        ::RegDeleteValueW(key.Get(), name);
}

bool WriteUserValue(const std::wstring& command) {
    ScopedRegKey key;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Put(), nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    // REG_SZ with its terminating null counted in the size.
    const DWORD bytes = static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(key.Get(), g_MicroClientConfig.clientName.c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(command.c_str()), bytes) == ERROR_SUCCESS;
}

}  // namespace

bool IsAutoStartOn() {
    const std::wstring path = UiModulePath();
    std::wstring command;
    return ReadText(HKEY_CURRENT_USER, 0, g_MicroClientConfig.clientName.c_str(), command) &&
           AutoStartCommandIsFor(command, path);
}

bool SetAutoStart(bool on) {
    // The whole path, however long (the system would cut it off silently).
    const std::wstring path = UiModulePath();
    if (on) {
        if (!path.empty()) WriteUserValue(AutoStartCommand(path));
    } else {
        DeleteValue(HKEY_CURRENT_USER, 0, g_MicroClientConfig.clientName.c_str());
        // KEY_WOW64_64KEY: the 32-bit build reaches the key 64-bit Windows reads.
        std::wstring old;
        if (ReadText(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, kOldMachineValue, old) && AutoStartCommandIsFor(old, path))
            DeleteValue(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, kOldMachineValue);
    }
    return IsAutoStartOn();
}
