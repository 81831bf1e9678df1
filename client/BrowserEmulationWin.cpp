#include <windows.h>
#include <urlmon.h>

#include "client/BrowserEmulation.h"
#include "skin/win/ModuleState.h"
#include "skin/win/WinUtil.h"

namespace {

using SetFeatureFn = HRESULT(WINAPI*)(INTERNETFEATURELIST, DWORD, BOOL);

// urlmon from the system folder, loaded at run time so the exe imports nothing
// more. It stays loaded: the features set live in its memory, and the browser
// control made later uses the same copy.
SetFeatureFn FeatureSetter() {
    return UiSystemFunction<SetFeatureFn>(L"urlmon.dll", "CoInternetSetFeatureEnabled");
}

}  // namespace

void RequestCurrentBrowserMode() {
    const std::wstring name = BrowserEmulationValueName(UiModulePath());
    if (!name.empty()) UiRegWriteDword(HKEY_CURRENT_USER, kBrowserEmulationKey, name.c_str(), kBrowserEmulationMode);
}

void RequestBrowserProtections() {
    const std::wstring name = BrowserEmulationValueName(UiModulePath());
    if (!name.empty()) UiRegWriteDword(HKEY_CURRENT_USER, kLocalMachineLockdownKey, name.c_str(), 1);
    const SetFeatureFn setFeature = FeatureSetter();
    if (!setFeature) return;
    static const INTERNETFEATURELIST kFeatures[] = {
        FEATURE_WEBOC_POPUPMANAGEMENT,   FEATURE_ZONE_ELEVATION,      FEATURE_RESTRICT_FILEDOWNLOAD,
        FEATURE_RESTRICT_ACTIVEXINSTALL, FEATURE_BLOCK_INPUT_PROMPTS, FEATURE_MIME_HANDLING,
        FEATURE_SAFE_BINDTOOBJECT,
    };
    for (INTERNETFEATURELIST feature : kFeatures) setFeature(feature, SET_FEATURE_ON_PROCESS, TRUE);
}
