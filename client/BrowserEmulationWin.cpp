#include <windows.h>

#include "client/BrowserEmulation.h"
#include "skin/win/ModuleState.h"
#include "skin/win/Scoped.h"

void RequestCurrentBrowserMode() {
    const std::wstring name = BrowserEmulationValueName(UiModulePath());
    if (name.empty()) return;
    ScopedRegKey key;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, kBrowserEmulationKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Put(),
                          nullptr) != ERROR_SUCCESS) {
        return;
    }
    const DWORD mode = kBrowserEmulationMode;
    ::RegSetValueExW(key.Get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&mode), sizeof(mode));
}
