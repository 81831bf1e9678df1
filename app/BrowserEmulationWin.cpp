/*
 * Records a browser mode for this program's own executable name in the current user's registry,
 * giving up silently at the first step that fails.
 */
#include <windows.h>

#include "app/BrowserEmulation.h"

void RequestCurrentBrowserMode() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (n == 0) return;
        // A truncated copy returns the full buffer size, so only a smaller count is a whole path:
        // 300 characters fail at 260 and fit at 520.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        if (path.size() >= 32768) return;
        path.resize(path.size() * 2);  // truncated: a long path, try a larger buffer
    }
    const std::wstring name = BrowserEmulationValueName(path);
    if (name.empty()) return;
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, kBrowserEmulationKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                          nullptr) != ERROR_SUCCESS) {
        return;
    }
    const DWORD mode = kBrowserEmulationMode;
    ::RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&mode), sizeof(mode));
    ::RegCloseKey(key);
}
