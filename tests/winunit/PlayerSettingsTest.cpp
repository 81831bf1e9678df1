// The Win32 halves of what the player keeps and asks for, in this process: the
// per-user settings, this process's audio session muted as the rules say (the test
// prefix has a null sound device, whose session keeps its mute), the boss key's
// registration and what it hides and shows again, and the cache walk on its own
// thread.
#include <gtest/gtest.h>

#include <windows.h>
#include <wininet.h>

#include <string>
#include <vector>

#include "client/BossKeyWin.h"
#include "client/ClientContext.h"
#include "client/SoundWin.h"
#include "client/UserSettings.h"
#include "client/UserSettingsWin.h"
#include "game/BrowserCacheWin.h"
#include "skin/win/Scoped.h"

namespace {

// Runs the client's Windows-side player features against the real system: registry values, this
// process's audio session, a global hot key with window hiding, and the WinINet cache. The tests
// share a fixture that names the client after a scratch registry key and deletes that key before
// and after each test. State crosses objects through the system: one sound object's choices go to
// the registry and a second loads them, and a hot key held by one owner is refused to another. The
// cache walk reports its end as a window message, so that test polls its queue.
constexpr wchar_t kGame[] = L"OrvantaWinUnitSettings";

void Pump(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    MSG msg;
    do {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    } while (GetTickCount() < end);
}

class PlayerSettings : public testing::Test {
protected:
    void SetUp() override {
        // A UserSettings built without a name takes its key path from this, so it has to be set
        // before the test body runs.
        Client().config.clientName = kGame;
        // Clears what a run that died before TearDown may have left, since the first test expects
        // missing values.
        RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(L"Software\\") + kGame).c_str());
    }
    void TearDown() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(L"Software\\") + kGame).c_str());
        // The session belongs to the process, not to a ClientSound, so a mute left on would carry
        // into the next test.
        Client().sound.SetSessionMuted(false);
    }
    ScopedComInit com_;  // the client's thread is a COM apartment, and the audio objects need one
    // Declared after com_, so it is built once COM is up and destroyed before COM goes down.
    ScopedClientContext context_;
};

TEST_F(PlayerSettings, ValuesAreTheUsersOwnAndAGameWithoutANameKeepsNone) {
    const UserSettings settings;
    EXPECT_EQ(settings.KeyPath(), std::wstring(L"Software\\") + kGame);
    // 7 is a marker: a failed read has to leave the caller's variable as it was.
    DWORD n = 7;
    std::wstring text = L"untouched";
    EXPECT_FALSE(settings.Read(kSettingMuted, n));
    EXPECT_EQ(n, 7u);
    EXPECT_TRUE(settings.ReadFlag(kSettingMuted, true)) << "a missing flag is the caller's default";
    ASSERT_TRUE(settings.WriteFlag(kSettingMuted, true));
    ASSERT_TRUE(settings.Write(kSettingGamePlacement, L"normal,1,2,300,400"));
    EXPECT_TRUE(settings.Read(kSettingMuted, n));
    // A flag is stored as a number, so true reads back as 1.
    EXPECT_EQ(n, 1u);
    EXPECT_TRUE(settings.Read(kSettingGamePlacement, text));
    EXPECT_EQ(text, L"normal,1,2,300,400");
    // A value of the other type is no value.
    EXPECT_FALSE(settings.Read(kSettingGamePlacement, n));
    EXPECT_FALSE(settings.Read(kSettingMuted, text));

    // Without a name there is no key: nothing lands in Software itself.
    const UserSettings nameless{std::wstring()};
    EXPECT_FALSE(nameless.WriteFlag(L"OrvantaWinUnitStray", true));
    ScopedRegKey software;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_QUERY_VALUE, software.Put()), ERROR_SUCCESS);
    // With every output null this asks only whether the value exists.
    EXPECT_NE(RegQueryValueExW(software.Get(), L"OrvantaWinUnitStray", nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
}

TEST_F(PlayerSettings, TheSessionIsMutedAsTheRulesSayAndThePlayersChoicesAreKept) {
    // Starts as the opposite of the expected answer, so a read that fills in nothing is noticed.
    bool muted = true;
    ClientSound sound;
    ASSERT_TRUE(sound.SetSessionMuted(false)) << "no sound device (test.sh gives the prefix a null ALSA device)";
    ASSERT_TRUE(sound.ReadSessionMuted(muted));
    EXPECT_FALSE(muted);

    struct Step {
        const char* what;
        void (*apply)(ClientSound&);
        bool muted;
    };
    // The steps build on each other and their order matters: "minimized" mutes only because the
    // first step turned mute-when-hidden on. In the last one, concealing and revealing leaves the
    // player's own mute standing, so the result is still true.
    const Step steps[] = {
        {"asked to be silent while hidden, but shown", [](ClientSound& s) { s.SetMuteWhenHidden(true); }, false},
        {"minimized", [](ClientSound& s) { s.SetGameHidden(true); }, true},
        {"shown again", [](ClientSound& s) { s.SetGameHidden(false); }, false},
        {"the boss key", [](ClientSound& s) { s.SetConcealed(true); }, true},
        {"back from the boss key", [](ClientSound& s) { s.SetConcealed(false); }, false},
        {"the player's mute", [](ClientSound& s) { s.SetPlayerMuted(true); }, true},
        {"and the boss key over it, and back", [](ClientSound& s) { s.SetConcealed(true), s.SetConcealed(false); },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply(sound);
        EXPECT_EQ(sound.Muted(), step.muted);
        ASSERT_TRUE(sound.ReadSessionMuted(muted));
        EXPECT_EQ(muted, step.muted) << "the session does not say what the rules say";
    }
    // The next run starts as this one left the player's choices.
    ClientSound next;
    // The steps left the session muted. Without this, the final check would pass even if Load
    // applied nothing.
    next.SetSessionMuted(false);
    next.Load();
    EXPECT_TRUE(next.PlayerMuted());
    EXPECT_TRUE(next.MuteWhenHidden());
    ASSERT_TRUE(next.ReadSessionMuted(muted));
    EXPECT_TRUE(muted) << "a muted player's next run is heard";
}

LRESULT CALLBACK PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(w, m, wp, lp);
}

HWND PlainWindow(const wchar_t* title, DWORD style, HWND owner = nullptr) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"OrvantaBossKeyTest";
    // Fails harmlessly on later calls, when the class is already registered.
    RegisterClassW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, title, style, 40, 40, 400, 300, owner, nullptr, wc.hInstance,
                           nullptr);
}

TEST_F(PlayerSettings, TheBossKeyIsHeldOnceAndHidesOnlyWhatShowedAndShowsItAgainAsItWas) {
    HWND main = PlainWindow(L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND owned = PlainWindow(L"owned", WS_POPUP | WS_VISIBLE, main);
    HWND hidden = PlainWindow(L"hidden", WS_OVERLAPPEDWINDOW);
    ASSERT_TRUE(main && owned && hidden);
    // Maximized, so that a Reveal which merely shows the window at normal size fails the checks
    // below.
    ShowWindow(main, SW_MAXIMIZE);
    Pump(100);
    RECT zoomed = {};
    GetWindowRect(main, &zoomed);

    BossKey key;
    EXPECT_EQ(key.Register(main, L"Ctrl+Alt+F11"), BossKeyState::Active);
    EXPECT_EQ(HotKeyText(key.Key()), L"Ctrl+Alt+F11");
    // The same combination a second time: someone holds it.
    BossKey other;
    // Lower case names the same combination, so the system refuses it while key holds it.
    EXPECT_EQ(other.Register(hidden, L"ctrl+alt+f11"), BossKeyState::Unavailable);
    // A modifier without a key is no combination, which gives Off rather than Unavailable.
    EXPECT_EQ(other.Register(hidden, L"Alt"), BossKeyState::Off);
    key.Unregister();
    EXPECT_EQ(other.Register(hidden, L"Ctrl+Alt+F11"), BossKeyState::Active) << "Unregister did not let it go";
    other.Unregister();

    // No combination is registered by now: concealing does not depend on holding the key.
    key.Conceal();
    EXPECT_TRUE(key.Concealed());
    EXPECT_TRUE(Client().sound.Concealed()) << "the client is not silenced";
    // Hiding an owner does not hide the windows it owns, so Conceal has to reach the popup itself.
    for (HWND w : {main, owned, hidden}) EXPECT_FALSE(IsWindowVisible(w));
    key.Reveal();
    EXPECT_FALSE(key.Concealed());
    EXPECT_FALSE(Client().sound.Concealed());
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_TRUE(IsWindowVisible(owned));
    EXPECT_FALSE(IsWindowVisible(hidden)) << "a window that was hidden came back";
    EXPECT_TRUE(IsZoomed(main));
    RECT now = {};
    GetWindowRect(main, &now);
    EXPECT_TRUE(EqualRect(&now, &zoomed));
    // Toggle goes one way, then the other.
    key.Toggle();
    EXPECT_FALSE(IsWindowVisible(main));
    key.Toggle();
    EXPECT_TRUE(IsWindowVisible(main));
    // The owned window goes first, because destroying main would destroy it too and leave a stale
    // handle.
    for (HWND w : {owned, hidden, main}) DestroyWindow(w);
}

bool SeedEntry(const std::wstring& url) {
    FILETIME never = {0, 0};
    wchar_t file[MAX_PATH] = {};
    if (!CreateUrlCacheEntryW(url.c_str(), 0, L"htm", file, 0)) return false;
    // The cache only hands out a file name. The file is created empty and closed before the entry
    // is committed to it.
    HANDLE f = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    CloseHandle(f);
    return CommitUrlCacheEntryW(url.c_str(), file, never, never, NORMAL_CACHE_ENTRY, nullptr, 0, nullptr, nullptr) !=
           FALSE;
}

bool Cached(const std::wstring& url) {
    DWORD size = 0;
    // With no buffer, an existing entry fails for lack of room and a missing one fails with
    // another error, so the error code is the answer.
    GetUrlCacheEntryInfoW(url.c_str(), nullptr, &size);
    return GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

TEST_F(PlayerSettings, TheCacheWalkRunsOnItsOwnOnceAtATimeAndSaysWhenItEnds) {
    // The checks right after the start need the walk to be still under way; with few entries it
    // could end first.
    constexpr int kEntries = 1500;
    auto url = [](int i) { return L"http://127.0.0.1:9/orvanta-winunit/" + std::to_wstring(i) + L".htm"; };
    for (int i = 0; i < kEntries; ++i) ASSERT_TRUE(SeedEntry(url(i))) << i;
    HWND w = PlainWindow(L"cache", WS_OVERLAPPEDWINDOW);
    ASSERT_NE(w, nullptr);
    constexpr UINT kDone = WM_APP + 77;

    ASSERT_TRUE(StartClearingBrowserCache(w, kDone));
    EXPECT_TRUE(IsClearingBrowserCache());
    EXPECT_FALSE(StartClearingBrowserCache(w, kDone)) << "a second walk started beside the first";
    MSG msg = {};
    bool done = false;
    // Unsigned subtraction keeps the 60-second limit right even if the tick count wraps.
    for (DWORD start = GetTickCount(); !done && GetTickCount() - start < 60000;) {
        done = PeekMessageW(&msg, w, kDone, kDone, PM_REMOVE) != FALSE;
        if (!done) Sleep(10);
    }
    ASSERT_TRUE(done) << "no word of the end";
    // Holds only if the walk clears its running state before it posts the message.
    EXPECT_FALSE(IsClearingBrowserCache());
    EXPECT_FALSE(Cached(url(0)));
    EXPECT_FALSE(Cached(url(kEntries - 1)));
    // Ended, it may run again.
    ASSERT_TRUE(StartClearingBrowserCache(w, kDone));
    // A timeout just leaves the loop; the check after it catches a walk still running.
    for (DWORD start = GetTickCount(); !PeekMessageW(&msg, w, kDone, kDone, PM_REMOVE) && GetTickCount() - start < 60000;)
        Sleep(10);
    EXPECT_FALSE(IsClearingBrowserCache());
    DestroyWindow(w);
}

}  // namespace
