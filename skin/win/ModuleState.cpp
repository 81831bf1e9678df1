#include "skin/win/ModuleState.h"

UiModuleState& UiModule() {
    static UiModuleState state;
    return state;
}

std::wstring UiModulePath(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(module, &path[0], static_cast<DWORD>(path.size()));
        if (n == 0) return std::wstring();
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        // Cut off without a word: a long path, try a larger buffer (to the limit of
        // what a path can be).
        if (path.size() >= 32768) return std::wstring();
        path.assign(path.size() * 2, L'\0');
    }
}

CDuiString UiInstanceFolder() {
    const std::wstring path = UiModulePath(UiModule().instance);
    const size_t slash = path.find_last_of(L"\\/");
    return CDuiString(slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1));
}
