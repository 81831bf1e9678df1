// What players ask of a game client beyond its first design, through the real
// client: the boss key hiding everything and bringing it back as it was, muting
// from the toolbar and the tray (remembered), the game window coming back where the
// player left it, and the cache cleared in the background while the window answers.
#include "GameStage.h"
#include "resources/SkinNames.h"

#include <cmath>

using namespace e2e;

namespace {

std::string BossKeyConfig(const std::string& key = "Alt+Q") {
    return ShippedConfigWith("<loginURL value=\"http://127.0.0.1:9/client?client=1\" /><bossKey value=\"" + key +
                             "\" />");
}

constexpr WPARAM kTrayMuteCommand = 40008;  // the tray menu's "静音"

void PressBossKey() {
    PressChord({VK_MENU, 'Q'});
}

// Every window of the process a player could see.
std::vector<HWND> ShownWindows(DWORD pid) {
    return FindWindows(pid, nullptr, nullptr, true);
}

bool SameRect(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

std::wstring Text(const RECT& r) {
    return std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," + std::to_wstring(r.right) + L"," +
           std::to_wstring(r.bottom);
}

bool ReadSetting(const wchar_t* name, std::wstring& text, DWORD& number) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kPlayerSettingsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    BYTE data[1024] = {};
    DWORD type = 0, bytes = sizeof(data) - sizeof(wchar_t);
    const LSTATUS st = RegQueryValueExW(key, name, nullptr, &type, data, &bytes);
    RegCloseKey(key);
    if (st != ERROR_SUCCESS) return false;
    if (type == REG_DWORD) number = *reinterpret_cast<DWORD*>(data);
    if (type == REG_SZ) text = reinterpret_cast<wchar_t*>(data);
    return true;
}

bool WriteSetting(const wchar_t* name, const std::wstring& text) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kPlayerSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const LSTATUS st = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                      static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return st == ERROR_SUCCESS;
}

// The screen pixels of a client rectangle.
std::vector<uint32_t> Shot(HWND w, const RECT& client) {
    const POINT a = ClientToScreenPoint(w, client.left, client.top);
    return ScreenPixels({a.x, a.y, a.x + client.right - client.left, a.y + client.bottom - client.top});
}

class PlayerFeatures : public GameStage {
protected:
    // The sound button's resting face on the screen: the pointer away from every
    // button (posted, as ClickClient's clicks are), the window painted, and the same
    // pixels in two shots one after the other.
    std::vector<uint32_t> RestingSoundButton() {
        PostMessageW(game_, WM_MOUSEMOVE, 0, MAKELPARAM(200, 16));
        Settle(game_);
        std::vector<uint32_t> last, now;
        WaitUntil([&] {
            last = now;
            now = Shot(game_, SoundButtonRect(ClientWidth(game_)));
            const bool painted = std::any_of(now.begin(), now.end(), [](uint32_t px) { return px != 0; });
            return painted && now == last;
        });
        return now;
    }
    bool Muted() {
        std::wstring text;
        DWORD v = 0;
        return ReadSetting(L"Muted", text, v) && v == 1;
    }
};

// ---- the boss key --------------------------------------------------------------------

TEST_F(PlayerFeatures, TheBossKeyHidesTheGameTheTrayIconAndAnOpenPopupAndBringsThemBackAsTheyWere) {
    ASSERT_NO_FATAL_FAILURE(StartGame(VariantWithConfig(L"boss", BossKeyConfig())));
    const RECT before = Rect(game_);
    HWND popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    const RECT popupAt = Rect(popup);

    PressBossKey();
    ASSERT_TRUE(WaitUntil([&] { return ShownWindows(p_->Pid()).empty(); }))
        << "a window of the client is still shown: " << ShownWindows(p_->Pid()).size();
    EXPECT_TRUE(WaitUntil([&] { return !IsTrayIcon(tray_); })) << "the tray icon stayed";
    EXPECT_TRUE(p_->Running());

    const std::vector<HWND> iconsBefore = TrayIcons();
    PressBossKey();
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(game_) != FALSE; })) << "the game did not come back";
    EXPECT_TRUE(IsZoomed(game_));
    EXPECT_TRUE(SameRect(Rect(game_), before));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(popup) != FALSE; })) << "the open popup did not come back";
    EXPECT_TRUE(SameRect(Rect(popup), popupAt));
    HWND icon = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (HWND i : TrayIcons()) {
            if (std::find(iconsBefore.begin(), iconsBefore.end(), i) == iconsBefore.end()) icon = i;
        }
        return icon != nullptr;
    })) << "no tray icon after the boss key";
    tray_ = icon;
    EXPECT_FALSE(IsWindowVisible(login_)) << "the login stage came back with the game";
    ASSERT_NO_FATAL_FAILURE(Leave());
}

TEST_F(PlayerFeatures, TheBossKeyKeepsFullScreenAndTheExitQuestion) {
    ASSERT_NO_FATAL_FAILURE(StartGame(VariantWithConfig(L"boss", BossKeyConfig())));
    PostKey(game_, VK_F8);
    ASSERT_TRUE(WaitUntil([&] { return (GetWindowLongW(game_, GWL_STYLE) & WS_POPUP) != 0; })) << "no full screen";
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    ASSERT_TRUE(WaitUntil([&] { return SameRect(Rect(game_), screen); }));
    PostMessageW(game_, WM_CLOSE, 0, 0);
    HWND box = WaitQuestion();
    ASSERT_NE(box, nullptr);

    PressBossKey();
    ASSERT_TRUE(WaitUntil([&] { return ShownWindows(p_->Pid()).empty(); })) << "the question or the game still shows";
    PressBossKey();
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(game_) && IsWindowVisible(box); }))
        << "the game and its question did not come back";
    EXPECT_NE(GetWindowLongW(game_, GWL_STYLE) & WS_POPUP, 0) << "full screen was left";
    EXPECT_TRUE(SameRect(Rect(game_), screen));
    // The question still answers: No, and the game goes on.
    AnswerNo(box);
    EXPECT_TRUE(p_->Running());
    tray_ = nullptr;  // a new icon came; the end is checked by the exit code alone
    PostMessageW(game_, WM_CLOSE, 0, 0);
    box = WaitQuestion();
    ASSERT_NE(box, nullptr);
    PostMessageW(box, WM_COMMAND, IDYES, 0);
    DWORD code = 1;
    ASSERT_TRUE(p_->WaitExit(kExitTimeout, &code));
    EXPECT_EQ(code, 0u);
}

TEST_F(PlayerFeatures, TheBossKeyHidesTheLoginStageBeforeTheHandOff) {
    const std::wstring exe = VariantWithConfig(L"boss-login", ShippedConfigWith("<bossKey value=\"Alt+Q\" />"));
    ClientProcess& p = Launch(exe);
    HWND login = WaitForWindow(p.Pid(), L"VexaClientFrame", L"Orvanta");
    ASSERT_NE(login, nullptr);
    HWND overlay = WaitForWindow(p.Pid(), L"VexaClientFrame", L"VexaWindow");
    ASSERT_NE(overlay, nullptr);
    const RECT loginAt = Rect(login), overlayAt = Rect(overlay);

    PressBossKey();
    ASSERT_TRUE(WaitUntil([&] { return ShownWindows(p.Pid()).empty(); })) << "the login stage still shows";
    PressBossKey();
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(login) && IsWindowVisible(overlay); }))
        << "the login stage did not come back";
    EXPECT_TRUE(SameRect(Rect(login), loginAt));
    EXPECT_TRUE(SameRect(Rect(overlay), overlayAt));
    EXPECT_TRUE(FindGameWindow(p.Pid(), L"Orvanta") == nullptr) << "a game window came from nowhere";
    CloseAndExpectExitZero(p, login);
}

// Held by another program, the key leaves the client as it is, and the popup says
// why it does nothing: its boss-key line turns to the warning red.
TEST_F(PlayerFeatures, AKeyAnotherProgramHoldsLeavesTheClientRunningAndThePopupSaysSo) {
    // Reddish pixels (the warning's colour) on the popup's last line.
    auto warningPixels = [](HWND popup) {
        int n = 0;
        for (uint32_t px : Shot(popup, RECT{0, 90, kPopupWidth, kPopupHeight})) {
            const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
            n += r > g + 50 && r > b + 50;
        }
        return n;
    };
    {
        ASSERT_NO_FATAL_FAILURE(StartGame(VariantWithConfig(L"boss", BossKeyConfig())));
        HWND popup = OpenPopup();
        ASSERT_NE(popup, nullptr);
        Settle(popup);
        EXPECT_EQ(warningPixels(popup), 0) << "a key the client holds is shown as unavailable";
        ASSERT_NO_FATAL_FAILURE(Leave());
    }
    ASSERT_TRUE(RegisterHotKey(nullptr, 7, MOD_ALT, 'Q')) << "the test cannot hold Alt+Q";
    struct Release {
        ~Release() { UnregisterHotKey(nullptr, 7); }
    } release;
    tray_ = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartGame(exe_));
    HWND popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    Settle(popup);
    EXPECT_TRUE(WaitUntil([&] { return warningPixels(popup) > 10; })) << "the popup does not say the key is taken";
    // And the key does nothing to the client.
    PressBossKey();
    ASSERT_TRUE(RoundTrip(game_));
    EXPECT_TRUE(IsWindowVisible(game_));
    ASSERT_NO_FATAL_FAILURE(Leave());
}

// ---- mute ----------------------------------------------------------------------------

TEST_F(PlayerFeatures, MuteFromTheToolbarAndTheTrayShowsOnTheButtonAndSurvivesARestart) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const std::vector<uint32_t> heard = RestingSoundButton();
    EXPECT_FALSE(Muted());

    ClickCentre(game_, SoundButtonRect(ClientWidth(game_)));
    ASSERT_TRUE(WaitUntil([&] { return Muted(); })) << "the toolbar's mute was not kept";
    const std::vector<uint32_t> muted = RestingSoundButton();
    EXPECT_NE(muted, heard) << "the button does not show the game muted";

    // The tray menu's second item turns it back on, and the button shows it.
    ASSERT_NO_FATAL_FAILURE(PickTrayItem(TrayItem::Mute));
    ASSERT_TRUE(WaitUntil([&] { return !Muted(); })) << "the tray's mute did not turn the sound back on";
    EXPECT_EQ(RestingSoundButton(), heard);

    // Muted again from the tray, the game ends, and the next run starts muted.
    PostMessageW(game_, WM_COMMAND, kTrayMuteCommand, 0);
    ASSERT_TRUE(WaitUntil([&] { return Muted(); }));
    ASSERT_NO_FATAL_FAILURE(Leave());
    tray_ = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartGame(exe_));
    EXPECT_EQ(RestingSoundButton(), muted) << "the next run forgot the mute";
    ASSERT_NO_FATAL_FAILURE(Leave());
}

// ---- the game window where the player left it --------------------------------------------

TEST_F(PlayerFeatures, TheGameWindowComesBackWhereThePlayerLeftIt) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    // Restored, then moved and sized as a player would.
    ClickCentre(game_, WindowButtonRect(ClientWidth(game_), kRestoreOrMax));
    ASSERT_TRUE(WaitUntil([&] { return !IsZoomed(game_); }));
    const RECT wa = WorkArea();
    const RECT left = {wa.left + 60, wa.top + 40, wa.left + 60 + 1100, wa.top + 40 + 700};
    SetWindowPos(game_, nullptr, left.left, left.top, 1100, 700, SWP_NOZORDER);
    ASSERT_TRUE(WaitUntil([&] { return SameRect(Rect(game_), left); }));
    ASSERT_NO_FATAL_FAILURE(Leave());
    std::wstring saved;
    DWORD ignored = 0;
    ASSERT_TRUE(ReadSetting(L"GamePlacement", saved, ignored));
    EXPECT_EQ(saved, L"normal," + Text(left));

    tray_ = nullptr;
    // Started again: not maximized this time, but where it was left.
    const std::vector<HWND> icons = TrayIcons();
    p_ = &Launch(exe_);
    game_ = WaitForGameWindow(p_->Pid(), L"Orvanta");
    ASSERT_NE(game_, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return SameRect(Rect(game_), left); })) << "came back at " << Narrow(Text(Rect(game_)));
    EXPECT_FALSE(IsZoomed(game_));
    ASSERT_TRUE(WaitUntil([&] {
        for (HWND i : TrayIcons())
            if (std::find(icons.begin(), icons.end(), i) == icons.end()) tray_ = i;
        return tray_ != nullptr;
    }));
    // The third window button is "maxbtn" now: it maximizes.
    ClickCentre(game_, WindowButtonRect(ClientWidth(game_), kRestoreOrMax));
    EXPECT_TRUE(WaitUntil([&] { return IsZoomed(game_) && SameRect(Rect(game_), wa); })) << "maxbtn did not maximize";
    ASSERT_NO_FATAL_FAILURE(Leave());
    ASSERT_TRUE(ReadSetting(L"GamePlacement", saved, ignored));
    EXPECT_EQ(saved, L"maximized," + Text(left)) << "the normal place is kept under the maximized window";
}

TEST_F(PlayerFeatures, APlaceOnAScreenThatIsGoneComesBackOnScreenAndFullScreenStaysFullScreen) {
    const RECT wa = WorkArea();
    ASSERT_TRUE(WriteSetting(L"GamePlacement", L"normal,5000,3000,6100,3700"));
    const std::wstring exe = VariantWithConfig(L"game", HandOffConfig());
    ClientProcess* p = &Launch(exe);
    HWND game = WaitForGameWindow(p->Pid(), L"Orvanta");
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(WaitUntil([&] {
        const RECT r = Rect(game);
        return r.right - r.left == 1100 && r.bottom - r.top == 700 && r.left >= wa.left && r.top >= wa.top &&
               r.right <= wa.right && r.bottom <= wa.bottom;
    })) << "not pulled onto the screen: "
        << Narrow(Text(Rect(game)));
    EXPECT_FALSE(IsZoomed(game));
    CloseAndExpectExitZero(*p, FindLoginWindow(p->Pid(), L"Orvanta"));

    ASSERT_TRUE(WriteSetting(L"GamePlacement", L"fullscreen,100,100,1386,868"));
    p = &Launch(exe);
    // In full screen the game window has no frame bits left to know it by: it is the
    // one of the client's windows that covers the screen.
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    EXPECT_TRUE(WaitUntil(
        [&] {
            for (HWND w : FindWindows(p->Pid(), L"VexaClientFrame", L"Orvanta")) {
                if ((GetWindowLongW(w, GWL_STYLE) & WS_POPUP) && SameRect(Rect(w), screen)) return true;
            }
            return false;
        },
        20000))
        << "full screen was not brought back";
    // The login window: the hidden one of the two (a full-screen game window has no
    // maximize box either, which is how FindLoginWindow tells them apart).
    HWND login = nullptr;
    for (HWND w : FindWindows(p->Pid(), L"VexaClientFrame", L"Orvanta", false))
        if (!IsWindowVisible(w)) login = w;
    ASSERT_NE(login, nullptr);
    CloseAndExpectExitZero(*p, login);
}

// ---- the cache, in the background ---------------------------------------------------------

TEST_F(PlayerFeatures, ClearingALargeCacheLeavesTheWindowAnswering) {
    constexpr int kEntries = 20000;
    constexpr int kWithFiles = 2000;  // the rest are entries without a file: seeded in a fraction of the time
    auto url = [](int i) { return L"http://127.0.0.1:9/orvanta-e2e/many/" + std::to_wstring(i) + L".htm"; };
    for (int i = 0; i < kEntries; ++i) {
        const FILETIME never = {0, 0};
        const bool seeded = i < kWithFiles ? SeedCacheEntry(url(i))
                                           : CommitUrlCacheEntryW(url(i).c_str(), nullptr, never, never,
                                                                  NORMAL_CACHE_ENTRY, nullptr, 0, nullptr, nullptr);
        ASSERT_TRUE(seeded) << "cannot seed entry " << i;
    }
    ASSERT_TRUE(InternetSetCookieW(kCookieSite, L"orvanta_e2e", L"kept; expires=Sat, 01-Jan-2039 00:00:00 GMT"));

    // The button's faces, opaque, as the popup shows them 1:1 in its third row.
    UiPreparedImage faces;
    ASSERT_TRUE(LoadPackagePicture(ClientExe(), "qinglihuancun.png", faces));
    auto face = [&](int first) {
        std::vector<uint32_t> px;
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < kPopupWidth; ++x) px.push_back(faces.bitmap.At(first + x, y) & 0xFFFFFF);
        return px;
    };
    auto row = [](HWND popup) { return Shot(popup, RECT{0, 36, kPopupWidth, 54}); };

    ASSERT_NO_FATAL_FAILURE(StartGame());
    HWND popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ClickClient(popup, 29, 45);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(popup); }));
    // Opened again while the walk runs: the button is held down, and a second click
    // changes nothing.
    ASSERT_NE(OpenPopup(), nullptr);
    PostMessageW(popup, WM_MOUSEMOVE, 0, MAKELPARAM(29, 9));  // the pointer on another row
    Settle(popup);
    EXPECT_TRUE(WaitUntil([&] { return row(popup) == face(116); })) << "the button is not held down while it runs";
    ClickClient(popup, 29, 45);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(popup); }));

    // Until the last entry is gone: the window answers a message, and paints, well
    // within 50 ms every time it is asked.
    LARGE_INTEGER f, a, b;
    QueryPerformanceFrequency(&f);
    double slowest = 0;
    int asked = 0;
    const DWORD start = GetTickCount();
    while (InCache(url(kEntries - 1)) && GetTickCount() - start < ScaledTimeout(240000)) {
        QueryPerformanceCounter(&a);
        DWORD_PTR ignored = 0;
        ASSERT_TRUE(SendMessageTimeoutW(game_, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &ignored)) << "the window hung";
        RedrawWindow(game_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        QueryPerformanceCounter(&b);
        const double ms = 1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / f.QuadPart;
        slowest = std::max(slowest, ms);
        ++asked;
        Sleep(5);
    }
    EXPECT_FALSE(InCache(url(kEntries - 1))) << "the walk did not end";
    EXPECT_GT(asked, 5) << "the walk ended before the window was asked";
    EXPECT_LT(slowest, 50.0) << "the window answered once only after " << slowest << " ms (asked " << asked << ")";
    for (int i : {0, kWithFiles, kEntries / 2}) EXPECT_FALSE(InCache(url(i))) << i;
    EXPECT_FALSE(CookieEntries().empty()) << "the cookie went too";
    // Done: the button is up again.
    ASSERT_NE(OpenPopup(), nullptr);
    PostMessageW(popup, WM_MOUSEMOVE, 0, MAKELPARAM(29, 9));
    Settle(popup);
    EXPECT_TRUE(WaitUntil([&] { return row(popup) == face(0); })) << "the button stays down after the walk";
    ASSERT_NO_FATAL_FAILURE(Leave());
    for (const std::wstring& name : CookieEntries()) DeleteUrlCacheEntryW(name.c_str());
}

}  // namespace
