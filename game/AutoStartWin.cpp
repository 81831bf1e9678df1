#include "game/AutoStartWin.h"

#include <windows.h>

#include <string>

#include "client/ClientContext.h"
#include "game/AutoStart.h"
#include "skin/win/ModuleState.h"
#include "skin/win/WinUtil.h"

namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// What an older version wrote, machine-wide.
constexpr wchar_t kOldMachineValue[] = L"TEST";

bool WriteUserValue(const std::wstring& command) {
    return UiRegWriteText(HKEY_CURRENT_USER, kRunKey, Client().config.clientName.c_str(), command);
}

}  // namespace

bool IsAutoStartOn() {
    const std::wstring path = UiModulePath();
    std::wstring command;
    return UiRegReadText(HKEY_CURRENT_USER, kRunKey, Client().config.clientName.c_str(), command) &&
           AutoStartCommandIsFor(command, path);
}

bool SetAutoStart(bool on) {
    // The whole path, however long (the system would cut it off silently).
    const std::wstring path = UiModulePath();
    if (on) {
        if (!path.empty()) WriteUserValue(AutoStartCommand(path));
    } else {
        UiRegDeleteValue(HKEY_CURRENT_USER, kRunKey, Client().config.clientName.c_str());
        // KEY_WOW64_64KEY: the 32-bit build reaches the key 64-bit Windows reads.
        std::wstring old;
        if (UiRegReadText(HKEY_LOCAL_MACHINE, kRunKey, kOldMachineValue, old, kUiRegLongestText, KEY_WOW64_64KEY) &&
            AutoStartCommandIsFor(old, path))
            UiRegDeleteValue(HKEY_LOCAL_MACHINE, kRunKey, kOldMachineValue, KEY_WOW64_64KEY);
    }
    return IsAutoStartOn();
}
