// The client's one context: a test's fresh context is in force for its scope and the
// one before comes back after it, and the client's pieces (the cache walk's flag, the
// crash path, the player's settings) read the context in force, not a state of their
// own.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/CrashReportWin.h"
#include "client/ClientContext.h"
#include "client/UserSettingsWin.h"
#include "game/BrowserCacheWin.h"

namespace {

TEST(ClientContext, AScopedContextIsFreshAndTheOneBeforeComesBack) {
    ClientContext* const process = &Client();
    {
        ScopedClientContext outer;
        ClientContext& a = outer.Get();
        EXPECT_EQ(&Client(), &a);
        EXPECT_EQ(ClientIfMade(), &a);
        a.config.clientName = L"outer";
        a.stages.loginGone = true;
        a.cacheWalking = 1;
        a.crashDumps.folder[0] = L'x';
        {
            ScopedClientContext inner;
            const ClientContext& b = inner.Get();
            EXPECT_EQ(&Client(), &b);
            // Nothing of the one it covers shows through.
            EXPECT_TRUE(b.config.clientName.empty());
            EXPECT_EQ(b.stages.login, nullptr);
            EXPECT_FALSE(b.stages.loginGone);
            EXPECT_EQ(b.cacheWalking, 0);
            EXPECT_EQ(b.crashDumps.write, nullptr);
            EXPECT_EQ(b.crashDumps.folder[0], L'\0');
            EXPECT_EQ(b.crashDumps.written, 0);
            EXPECT_FALSE(b.sound.PlayerMuted());
            EXPECT_FALSE(b.sound.Concealed());
            EXPECT_EQ(b.bossKey.State(), BossKeyState::Off);
            EXPECT_EQ(b.openUrl, &UiOpenInDefaultBrowser);
        }
        EXPECT_EQ(&Client(), &a);
        EXPECT_EQ(a.config.clientName, L"outer");
        EXPECT_TRUE(a.stages.loginGone);
    }
    EXPECT_EQ(&Client(), process);
    EXPECT_EQ(ClientIfMade(), process);
}

TEST(ClientContext, TheCacheWalksFlagAndTheSettingsNameAreTheContexts) {
    ScopedClientContext walking;
    walking.Get().cacheWalking = 1;
    walking.Get().config.clientName = L"OrvantaWalking";
    EXPECT_TRUE(IsClearingBrowserCache());
    // A walk runs in this context: none is started beside it (no thread is made).
    EXPECT_FALSE(StartClearingBrowserCache(nullptr, WM_APP));
    EXPECT_EQ(UserSettings().KeyPath(), L"Software\\OrvantaWalking");
    {
        ScopedClientContext idle;
        idle.Get().config.clientName = L"OrvantaIdle";
        EXPECT_FALSE(IsClearingBrowserCache());
        EXPECT_EQ(UserSettings().KeyPath(), L"Software\\OrvantaIdle");
    }
    EXPECT_TRUE(IsClearingBrowserCache());
    EXPECT_EQ(walking.Get().cacheWalking, 1);
}

int g_dumpsWritten = 0;

BOOL WINAPI CountingDumpWriter(HANDLE, DWORD, HANDLE file, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION,
                               PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION) {
    ++g_dumpsWritten;
    return file != INVALID_HANDLE_VALUE;
}

void RemoveFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileW((folder + L"\\" + found.cFileName).c_str());
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

// The crash path writes with what the context in force was prepared with, once;
// a context nobody prepared writes nothing.
TEST(ClientContext, TheCrashPathWritesWithTheContextsPreparedWriterOnce) {
    wchar_t temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    const std::wstring parent = std::wstring(temp) + L"OrvantaContextDumps";
    const std::wstring folder = parent + L"\\crashes";
    RemoveFolder(folder);
    RemoveDirectoryW(parent.c_str());

    g_dumpsWritten = 0;
    {
        ScopedClientContext unprepared;
        WriteCrashDump(nullptr);
        EXPECT_EQ(g_dumpsWritten, 0);
        EXPECT_EQ(GetFileAttributesW(parent.c_str()), INVALID_FILE_ATTRIBUTES);
    }
    {
        ScopedClientContext prepared;
        CrashDumpState& dumps = prepared.Get().crashDumps;
        dumps.write = &CountingDumpWriter;
        lstrcpynW(dumps.parent, parent.c_str(), MAX_PATH);
        lstrcpynW(dumps.folder, folder.c_str(), MAX_PATH);
        WriteCrashDump(nullptr);
        WriteCrashDump(nullptr);
        EXPECT_EQ(g_dumpsWritten, 1) << "one dump per process";
        EXPECT_NE(GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES) << "the prepared folder was not made";
    }
    RemoveFolder(folder);
    RemoveDirectoryW(parent.c_str());
}

}  // namespace
