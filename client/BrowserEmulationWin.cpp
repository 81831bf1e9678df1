#include <windows.h>
#include <urlmon.h>

#include "client/BrowserEmulation.h"
#include "skin/win/ModuleState.h"
#include "skin/win/Scoped.h"

namespace {

// Sets a DWORD value named `name` under HKEY_CURRENT_USER\`key`.
void SetUserDword(const wchar_t* key, const std::wstring& name, DWORD value) {
    ScopedRegKey k;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, k.Put(), nullptr) !=
        ERROR_SUCCESS) {
        return;
    }
    ::RegSetValueExW(k.Get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

using SetFeatureFn = HRESULT(WINAPI*)(INTERNETFEATURELIST, DWORD, BOOL);

// urlmon from the system folder only (never one planted beside the exe), loaded at
// run time so the exe imports nothing more. It is never freed: the features set
// live in its memory, and the browser control made later uses the same copy.
SetFeatureFn FeatureSetter() {
    wchar_t dir[MAX_PATH] = {};
    const UINT n = ::GetSystemDirectoryW(dir, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(dir, n) + L"\\urlmon.dll";
    HMODULE urlmon = ::LoadLibraryW(path.c_str());
    if (!urlmon) return nullptr;
    return reinterpret_cast<SetFeatureFn>(
        reinterpret_cast<void*>(::GetProcAddress(urlmon, "CoInternetSetFeatureEnabled")));
}

}  // namespace

void RequestCurrentBrowserMode() {
    const std::wstring name = BrowserEmulationValueName(UiModulePath());
    if (!name.empty()) SetUserDword(kBrowserEmulationKey, name, kBrowserEmulationMode);
}

void RequestBrowserProtections() {
    const std::wstring name = BrowserEmulationValueName(UiModulePath());
    if (!name.empty()) SetUserDword(kLocalMachineLockdownKey, name, 1);
    const SetFeatureFn setFeature = FeatureSetter();
    if (!setFeature) return;
    static const INTERNETFEATURELIST kFeatures[] = {
        FEATURE_WEBOC_POPUPMANAGEMENT,   FEATURE_ZONE_ELEVATION,      FEATURE_RESTRICT_FILEDOWNLOAD,
        FEATURE_RESTRICT_ACTIVEXINSTALL, FEATURE_BLOCK_INPUT_PROMPTS, FEATURE_MIME_HANDLING,
        FEATURE_SAFE_BINDTOOBJECT,
    };
    for (INTERNETFEATURELIST feature : kFeatures) setFeature(feature, SET_FEATURE_ON_PROCESS, TRUE);
}
