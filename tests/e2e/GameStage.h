// The game stage as the e2e tests reach it: a client copy that hands off at its
// first navigation, the maximized game window with its tray icon, the places of the
// title strip's buttons, the exit question and the tray menu. Shared by the game
// stage's test files.
#pragma once

#include "ClientTest.h"

#include <shellapi.h>
#include <wininet.h>

#include <algorithm>

#include "client/Brand.h"
#include "resources/PlayerText.h"
#include "resources/SkinNames.h"
#include "tests/support/Narrow.h"

namespace e2e {

using testsupport::Narrow;

inline constexpr const wchar_t* kQuestion = kTextExitQuestion;
inline constexpr const wchar_t* kCaption = kTextNoticeCaption;
inline constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

inline std::string HandOffConfig() {
    return ShippedConfigWith("<loginURL value=\"http://127.0.0.1:9/client?client=1\" />");
}

// Title strip places for a client area W wide: the six link buttons (38 x 18) and
// the four window buttons (18 x 18), all 7 to 25 from the top.
enum LinkButton { kReenter, kCharge, kGuanfang, kLuntan, kKefu, kSet };
enum WindowButton { kHide, kMin, kRestoreOrMax, kClose };
inline RECT LinkButtonRect(int w, int i) {
    const int x = w - 349 + 41 * i;
    return RECT{x, 7, x + 38, 25};
}
// The sound button (mutebtn, or unmutebtn while muted) left of the link buttons.
inline RECT SoundButtonRect(int w) {
    return RECT{w - 370, 7, w - 352, 25};
}
inline RECT WindowButtonRect(int w, int i) {
    const int x = w - 91 + 21 * i;
    return RECT{x, 7, x + 18, 25};
}

// Every icon the shell shows (Wine's stand-alone tray holds one child per icon).
inline std::vector<HWND> TrayIcons() {
    std::vector<HWND> icons;
    EnumWindows(
        [](HWND top, LPARAM p) CALLBACK -> BOOL {
            if (WindowClass(top) != L"__winex11_standalone_tray") return TRUE;
            EnumChildWindows(
                top,
                [](HWND child, LPARAM p2) CALLBACK -> BOOL {
                    if (WindowClass(child) == L"__winex11_tray_icon")
                        reinterpret_cast<std::vector<HWND>*>(p2)->push_back(child);
                    return TRUE;
                },
                p);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&icons));
    return icons;
}

inline bool IsTrayIcon(HWND icon) {
    std::vector<HWND> icons = TrayIcons();
    return std::find(icons.begin(), icons.end(), icon) != icons.end();
}

// Where the kit centres a window of `size` between `lo` and `hi`, kept inside.
inline LONG Centred(LONG lo, LONG hi, LONG size) {
    LONG at = (lo + hi) / 2 - size / 2;
    if (at < lo) return lo;
    return at + size > hi ? hi - size : at;
}

inline RECT Rect(HWND w) {
    RECT rc = {};
    GetWindowRect(w, &rc);
    return rc;
}

inline int ClientWidth(HWND w) {
    RECT rc = {};
    GetClientRect(w, &rc);
    return rc.right;
}

// Lets the window finish what it is doing and paint. The kit places its controls
// when it paints, so a click that came before the first painting after a change
// of size (or of a new window) would look for the buttons where they were.
inline void Settle(HWND w) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
    UpdateWindow(w);  // paints now, through the window's own thread
}

// A click as the window's message queue sees it, at a client point.
inline void ClickClient(HWND w, int x, int y) {
    Settle(w);
    const LPARAM at = MAKELPARAM(x, y);
    PostMessageW(w, WM_MOUSEMOVE, 0, at);
    PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(w, WM_LBUTTONUP, 0, at);
}

inline void ClickCentre(HWND w, const RECT& rc) {
    ClickClient(w, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

inline void PostKey(HWND w, WORD vk) {
    PostMessageW(w, WM_KEYDOWN, vk, 0x00000001);
    PostMessageW(w, WM_KEYUP, vk, 0xC0000001);
}

inline constexpr wchar_t kUserRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// One value of a key, as the test reads it back: its text, type and size in bytes.
inline bool ReadRegValue(HKEY root, const wchar_t* path, REGSAM view, const wchar_t* name, std::wstring& value,
                         DWORD& type, DWORD& bytes) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS) return false;
    wchar_t buf[1024] = {};
    bytes = sizeof(buf) - sizeof(wchar_t);
    LSTATUS st = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &bytes);
    RegCloseKey(key);
    if (st != ERROR_SUCCESS) return false;
    value = buf;
    return true;
}

inline void DeleteRegValue(HKEY root, const wchar_t* path, REGSAM view, const wchar_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, KEY_SET_VALUE | view, &key) != ERROR_SUCCESS) return;
    RegDeleteValueW(key, name);
    RegCloseKey(key);
}

inline bool ReadRunValue(std::wstring& value, DWORD& type, DWORD& bytes) {
    return ReadRegValue(HKEY_LOCAL_MACHINE, kRunKey, KEY_WOW64_64KEY, L"TEST", value, type, bytes);
}
inline void DeleteRunValue() {
    DeleteRegValue(HKEY_LOCAL_MACHINE, kRunKey, KEY_WOW64_64KEY, L"TEST");
}
inline bool ReadUserRunValue(std::wstring& value, DWORD& type, DWORD& bytes) {
    return ReadRegValue(HKEY_CURRENT_USER, kUserRunKey, 0, L"Orvanta", value, type, bytes);
}
inline void DeleteUserRunValue() {
    DeleteRegValue(HKEY_CURRENT_USER, kUserRunKey, 0, L"Orvanta");
}

// The machine-wide value an older version wrote.
inline bool WriteRunValue(const std::wstring& command) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const LSTATUS st = RegSetValueExW(key, L"TEST", 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                                      static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return st == ERROR_SUCCESS;
}

// ---- the URL cache ----------------------------------------------------------------------

inline const wchar_t kCookieSite[] = L"http://" ORVANTA_GAME_SITE_HOST L"/";

inline bool SeedCacheEntry(const std::wstring& url) {
    wchar_t file[MAX_PATH] = {};
    if (!CreateUrlCacheEntryW(url.c_str(), 0, L"htm", file, 0)) return false;
    HANDLE f = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    WriteFile(f, "<html></html>", 13, &written, nullptr);
    CloseHandle(f);
    FILETIME never = {0, 0};
    return CommitUrlCacheEntryW(url.c_str(), file, never, never, NORMAL_CACHE_ENTRY, nullptr, 0, nullptr, nullptr) !=
           FALSE;
}

inline bool InCache(const std::wstring& url) {
    DWORD size = 0;
    GetUrlCacheEntryInfoW(url.c_str(), nullptr, &size);
    return GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

// Source names of the cookie entries of the game's site in the cache.
inline std::vector<std::wstring> CookieEntries() {
    std::vector<std::wstring> found;
    std::vector<uint64_t> buf(4096);
    DWORD size = static_cast<DWORD>(buf.size() * 8);
    auto* entry = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(buf.data());
    HANDLE h = FindFirstUrlCacheEntryW(nullptr, entry, &size);
    if (!h) return found;
    do {
        if ((entry->CacheEntryType & COOKIE_CACHE_ENTRY) && entry->lpszSourceUrlName &&
            wcsstr(entry->lpszSourceUrlName, ORVANTA_GAME_SITE_HOST)) {
            found.push_back(entry->lpszSourceUrlName);
        }
        size = static_cast<DWORD>(buf.size() * 8);
    } while (FindNextUrlCacheEntryW(h, entry, &size));
    FindCloseUrlCache(h);
    return found;
}

class GameStage : public ClientTest {
protected:
    void TearDown() override {
        // Nothing the popup may have written outlives the test: Wine starts every
        // Run value at its next boot.
        DeleteRunValue();
        DeleteUserRunValue();
        ClientTest::TearDown();
    }

    // Starts a hand-off copy (or `exe`) and waits for the maximized game window and
    // its tray icon.
    void StartGame(const std::wstring& exe = std::wstring()) {
        const std::vector<HWND> before = TrayIcons();
        exe_ = exe.empty() ? VariantWithConfig(L"game", HandOffConfig()) : exe;
        p_ = &Launch(exe_);
        game_ = WaitForGameWindow(p_->Pid(), L"Orvanta");
        ASSERT_NE(game_, nullptr) << "no game window after the hand-off";
        // The maximized flag comes before the window has moved: wait for both.
        ASSERT_TRUE(WaitUntil([&] {
            const RECT now = Rect(game_), wa = WorkArea();
            return IsZoomed(game_) && EqualRect(&now, &wa);
        })) << "the game window is not maximized";
        // The login window and the game window, both titled with the game's name.
        ASSERT_EQ(FindWindows(p_->Pid(), L"VexaClientFrame", L"Orvanta", false).size(), 2u);
        login_ = FindLoginWindow(p_->Pid(), L"Orvanta");
        ASSERT_NE(login_, nullptr);
        ASSERT_TRUE(WaitUntil([&] {
            for (HWND icon : TrayIcons()) {
                if (std::find(before.begin(), before.end(), icon) == before.end()) tray_ = icon;
            }
            return tray_ != nullptr;
        })) << "no tray icon";
    }

    // Waits for the exit question; checks its text and owner.
    HWND WaitQuestion() {
        HWND box = WaitForWindow(p_->Pid(), L"#32770", kCaption);
        EXPECT_NE(box, nullptr) << "no exit question";
        if (!box) return nullptr;
        EXPECT_EQ(MessageBoxText(box), kQuestion);
        EXPECT_EQ(GetWindow(box, GW_OWNER), game_);
        EXPECT_EQ(MessageBoxIconKind(box), 32516) << "not the information icon";
        EXPECT_NE(GetDlgItem(box, IDYES), nullptr);
        EXPECT_NE(GetDlgItem(box, IDNO), nullptr);
        return box;
    }
    bool NoQuestion() { return FindWindows(p_->Pid(), L"#32770", nullptr).empty(); }
    void AnswerNo(HWND box) {
        PostMessageW(box, WM_COMMAND, IDNO, 0);
        EXPECT_TRUE(WaitUntil([&] { return NoQuestion(); }));
    }
    void AnswerYesAndExpectTheEnd(HWND box) {
        PostMessageW(box, WM_COMMAND, IDYES, 0);
        DWORD code = 12345;
        ASSERT_TRUE(p_->WaitExit(kExitTimeout, &code)) << "the client did not end";
        EXPECT_EQ(code, 0u);
        EXPECT_TRUE(WaitUntil([&] { return !IsTrayIcon(tray_); })) << "the tray icon stayed";
    }
    void Leave() {
        PostMessageW(game_, WM_CLOSE, 0, 0);
        HWND box = WaitQuestion();
        ASSERT_NE(box, nullptr);
        AnswerYesAndExpectTheEnd(box);
    }

    HWND WaitMenu(DWORD timeoutMs = 5000) { return WaitForWindow(p_->Pid(), L"#32768", nullptr, timeoutMs); }
    // A right press on the tray icon, as the player opens its menu; the menu, or null
    // when none came.
    HWND OpenTrayMenu() {
        PostMessageW(tray_, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(4, 4));
        return WaitMenu();
    }
    // The tray menu's items, each the number of Down presses that reaches it.
    enum class TrayItem { Show = 1, Mute = 2, Exit = 3 };
    // Opens the tray menu and picks `item` with the keys.
    void PickTrayItem(TrayItem item) {
        HWND menu = OpenTrayMenu();
        ASSERT_NE(menu, nullptr) << "no menu on a right press";
        for (int i = 0; i < static_cast<int>(item); ++i) PostKey(menu, VK_DOWN);
        PostKey(menu, VK_RETURN);
    }
    // A round trip through the client's queue that works while the game window is
    // hidden: a right press on the tray icon opens the menu (exactly one), which
    // Escape closes again.
    void TrayRoundTrip() {
        HWND menu = OpenTrayMenu();
        ASSERT_NE(menu, nullptr) << "no menu on a right press";
        EXPECT_EQ(FindWindows(p_->Pid(), L"#32768", nullptr).size(), 1u) << "a menu opened before";
        PostKey(menu, VK_ESCAPE);
        ASSERT_TRUE(WaitUntil([&] { return FindWindows(p_->Pid(), L"#32768", nullptr).empty(); }));
    }
    HWND Popup(bool visibleOnly = true) {
        std::vector<HWND> w = FindWindows(p_->Pid(), L"ColorSkinWindow", nullptr, visibleOnly);
        return w.empty() ? nullptr : w.front();
    }
    // Clicks "setbtn" and waits for the popup at the anchor the click computes.
    HWND OpenPopup() {
        const RECT set = LinkButtonRect(ClientWidth(game_), kSet);
        const RECT wr = Rect(game_);
        ClickCentre(game_, set);
        HWND popup = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            popup = Popup();
            RECT rc = popup ? Rect(popup) : RECT{};
            return popup && rc.left == wr.left + set.right && rc.top == wr.top + set.bottom &&
                   rc.right - rc.left == kPopupWidth && rc.bottom - rc.top == kPopupHeight;
        })) << "no popup "
            << kPopupWidth << " x " << kPopupHeight << " at the anchor " << wr.left + set.right << ","
            << wr.top + set.bottom;
        return popup;
    }

    std::wstring exe_;
    ClientProcess* p_ = nullptr;
    HWND game_ = nullptr;
    HWND login_ = nullptr;
    HWND tray_ = nullptr;
};

}  // namespace e2e
