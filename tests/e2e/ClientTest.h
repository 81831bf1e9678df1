// The fixture every e2e test starts from: no client running, no shortcut on the
// desktop; whatever a test starts or copies is ended and removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "Harness.h"

namespace e2e {

constexpr DWORD kExitTimeout = 10000;
// Where the client keeps each Windows user's settings.
constexpr wchar_t kPlayerSettingsKey[] = L"Software\\Orvanta";

class ClientTest : public testing::Test {
protected:
    void SetUp() override {
        DeleteFileW(ShortcutPath().c_str());
        // What an earlier run kept for the player (the game window's place, the mute).
        RegDeleteTreeW(HKEY_CURRENT_USER, kPlayerSettingsKey);
    }
    void TearDown() override {
        for (auto& p : processes_) p->Kill();
        processes_.clear();
        DeleteFileW(ShortcutPath().c_str());
        for (const std::wstring& v : variants_) RemoveTree(v.substr(0, v.find_last_of(L'\\')));
        RegDeleteTreeW(HKEY_CURRENT_USER, kPlayerSettingsKey);
    }

    ClientProcess& Launch(const std::wstring& exe) {
        processes_.push_back(std::make_unique<ClientProcess>());
        EXPECT_TRUE(processes_.back()->Start(exe)) << "cannot start the client";
        return *processes_.back();
    }
    // A copy of the client to change; removed after the test.
    std::wstring Variant(const std::wstring& name) {
        std::wstring exe = CopyClient(name);
        EXPECT_FALSE(exe.empty());
        variants_.push_back(exe);
        return exe;
    }
    // A copy whose configuration resource is `xml`.
    std::wstring VariantWithConfig(const std::wstring& name, const std::string& xml) {
        std::wstring exe = Variant(name);
        EXPECT_TRUE(ReplaceResource(exe, L"xml", 104, 2052, xml));
        return exe;
    }
    // A copy whose skin package has `entry` replaced by `bytes`.
    std::wstring VariantWithSkinEntry(const std::wstring& name, const std::string& entry, const std::string& bytes) {
        std::wstring exe = Variant(name);
        std::vector<PackageEntry> entries;
        EXPECT_TRUE(ReadPackage(exe, entries));
        PutEntry(entries, entry, bytes);
        EXPECT_TRUE(ReplaceResource(exe, L"ZIPRES", 101, 2052, MakeZip(entries)));
        return exe;
    }
    // Closes a window as the system would and expects a clean exit.
    void CloseAndExpectExitZero(ClientProcess& p, HWND window) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        DWORD code = 12345;
        ASSERT_TRUE(p.WaitExit(kExitTimeout, &code)) << "client did not exit";
        EXPECT_EQ(code, 0u);
    }

    std::vector<std::unique_ptr<ClientProcess>> processes_;
    std::vector<std::wstring> variants_;
};

inline std::string Utf8Config(const std::string& settings) {
    return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n<microClient>\r\n" +
           settings + "</microClient>\r\n";
}

// The shipped settings with some replaced: `extra` elements come last and win.
inline std::string ShippedConfigWith(const std::string& extra) {
    return Utf8Config(
        "<officialRect value=\"565,276,685,318\" /><forumRect value=\"687,276,807,318\" />"
        "<supportRect value=\"809,276,929,318\" /><rechargeRect value=\"930,276,1050,318\" />"
        "<loginFrameSize value=\"1158,730\" /><loginWebRect value=\"570,275,1052,640\" />"
        "<miniRect value=\"933,218,980,268\" /><closeRect value=\"981,218,1041,268\" />"
        "<loginURL value=\"127.0.0.1:9/client\" /><playGamekeyWord value=\"client=\" />"
        "<clientName value=\"Orvanta\" />" + extra);
}

}  // namespace e2e
