// What start-up asks of the system browser for this process before the first
// browser control is made: its own protections against a hostile page, read back
// from the browser's feature settings (which Wine keeps per process as Windows
// does), and the per-program values in the user's registry.
#include <gtest/gtest.h>

#include <windows.h>
#include <urlmon.h>

#include <string>

#include "client/BrowserEmulation.h"
#include "skin/win/ModuleState.h"

namespace {

const INTERNETFEATURELIST kProtections[] = {
    FEATURE_WEBOC_POPUPMANAGEMENT,   FEATURE_ZONE_ELEVATION,      FEATURE_RESTRICT_FILEDOWNLOAD,
    FEATURE_RESTRICT_ACTIVEXINSTALL, FEATURE_BLOCK_INPUT_PROMPTS, FEATURE_MIME_HANDLING,
    FEATURE_SAFE_BINDTOOBJECT,
};

bool ReadUserDword(const wchar_t* key, const std::wstring& name, DWORD* value) {
    DWORD type = 0, bytes = sizeof(*value);
    return RegGetValueW(HKEY_CURRENT_USER, key, name.c_str(), RRF_RT_ANY, &type, value, &bytes) == ERROR_SUCCESS &&
           type == REG_DWORD;
}

TEST(BrowserProtections, StartUpTurnsOnTheBrowsersOwnProtectionsForThisProcess) {
    // Off first, so that only the request can have turned them on.
    for (INTERNETFEATURELIST f : kProtections) {
        SCOPED_TRACE(testing::Message() << "feature " << f);
        ASSERT_EQ(CoInternetSetFeatureEnabled(f, SET_FEATURE_ON_PROCESS, FALSE), S_OK);
        ASSERT_EQ(CoInternetIsFeatureEnabled(f, GET_FEATURE_FROM_PROCESS), S_FALSE);
    }
    const std::wstring name = BrowserEmulationValueName(UiModulePath());
    ASSERT_EQ(name, L"win_unit_tests.exe");
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kBrowserEmulationKey, name.c_str());
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kLocalMachineLockdownKey, name.c_str());

    RequestCurrentBrowserMode();  // as start-up asks, one after the other
    RequestBrowserProtections();

    for (INTERNETFEATURELIST f : kProtections) {
        SCOPED_TRACE(testing::Message() << "feature " << f);
        EXPECT_EQ(CoInternetIsFeatureEnabled(f, GET_FEATURE_FROM_PROCESS), S_OK);
    }
    DWORD mode = 0, lockdown = 0;
    EXPECT_TRUE(ReadUserDword(kBrowserEmulationKey, name, &mode));
    EXPECT_EQ(mode, kBrowserEmulationMode);
    EXPECT_TRUE(ReadUserDword(kLocalMachineLockdownKey, name, &lockdown));
    EXPECT_EQ(lockdown, 1u);
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kBrowserEmulationKey, name.c_str());
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kLocalMachineLockdownKey, name.c_str());
}

}  // namespace
