// The kit's Win32 helpers: the registry read's terminator rule on raw stored bytes,
// the typed reads' refusals, writes and deletes, the monitor lookups, whole-file
// reads, text conversion and the system-DLL lookup.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "skin/win/WinUtil.h"

namespace {

// The fixture's values and subkeys all sit at or below this key, so deleting its tree leaves no
// trace of a test.
constexpr wchar_t kKey[] = L"Software\\OrvantaWinUtilTest";

class WinUtilRegistry : public testing::Test {
protected:
    // Cleared before a test as well as after it: a run stopped midway leaves values behind, and
    // the lookups that expect a missing name would then find them. The result is ignored because
    // the key is usually not there yet.
    void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }
    // Stores exactly these bytes, with no terminator added.
    static void Store(const wchar_t* name, DWORD type, const void* bytes, DWORD size) {
        // The size counts bytes, and the registry keeps that many even for text, which lets a test
        // store half a character. The key is made when it is absent. A failed assertion here
        // leaves only Store, not the test that called it.
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kKey, name, type, bytes, size), ERROR_SUCCESS);
    }
};

TEST_F(WinUtilRegistry, TextComesBackWholeAndTerminatedWhateverWasStored) {
    // Bytes as stored: the padding after the text is a canary that must not show.
    const wchar_t stored[] = {L'a', L'b', L'c', L'd', L'\0', L'x', L'y'};
    struct Case {
        const char* what;
        // A wchar_t is two bytes on Windows, so 8 bytes are "abcd" without its null, and 7 are
        // "abc" and half of the d.
        DWORD bytes;  // how many of `stored` the value holds
        bool found;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"terminated", 10, true, L"abcd"},
        {"no terminator", 8, true, L"abcd"},
        {"one character short of the terminator", 6, true, L"abc"},
        {"an odd last byte", 7, true, L"abc"},  // half a character is none
        {"an odd byte after a whole text", 9, true, L"abcd"},
        {"one byte", 1, true, L""},
        {"empty", 0, true, L""},
        {"text, null, more", 14, true, L"abcd"},  // up to the first null only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each write replaces the value under the same name, size included, so no bytes carry over
        // from the case before.
        Store(L"text", REG_SZ, stored, c.bytes);
        // No case expects this text. Where the value holds no whole character, an empty result
        // therefore shows that the read set the string.
        std::wstring value = L"untouched";
        EXPECT_EQ(UiRegReadText(HKEY_CURRENT_USER, kKey, L"text", value), c.found);
        EXPECT_EQ(value, c.text);
    }
}

TEST_F(WinUtilRegistry, TextLongerThanAskedForOrOfAnotherTypeIsNone) {
    const std::wstring five = L"abcde";
    // The helper stores the terminator too, twelve bytes in all, yet a limit of five must still
    // find the text: the null is not counted against it.
    ASSERT_TRUE(UiRegWriteText(HKEY_CURRENT_USER, kKey, L"five", five));
    struct Case {
        size_t longest;
        bool found;
    } const cases[] = {{4, false}, {5, true}, {6, true}};  // each side of the limit
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longest);
        std::wstring value = L"untouched";
        EXPECT_EQ(UiRegReadText(HKEY_CURRENT_USER, kKey, L"five", value, c.longest), c.found);
        // A refused read leaves the caller's string alone, so a caller can put its default there
        // first and ignore the result.
        EXPECT_EQ(value, c.found ? five : L"untouched");
    }
    // Not terminated and exactly at the limit: still found, the limit counts characters.
    Store(L"bare", REG_SZ, five.c_str(), 10);
    std::wstring bare;
    // Ten bytes are five characters. A read that kept one of the five places for a terminator
    // would refuse this value.
    EXPECT_TRUE(UiRegReadText(HKEY_CURRENT_USER, kKey, L"bare", bare, 5));
    EXPECT_EQ(bare, five);

    const DWORD number = 7;
    Store(L"number", REG_DWORD, &number, sizeof(number));
    // Six characters and the null make 14 bytes. This type is text as well, but it is refused
    // rather than expanded or returned raw.
    Store(L"expand", REG_EXPAND_SZ, L"%TEMP%", 14);
    // One string goes through all the refusals below, so the single check at the end covers each
    // of them.
    std::wstring value = L"untouched";
    EXPECT_FALSE(UiRegReadText(HKEY_CURRENT_USER, kKey, L"number", value));
    EXPECT_FALSE(UiRegReadText(HKEY_CURRENT_USER, kKey, L"expand", value));
    EXPECT_FALSE(UiRegReadText(HKEY_CURRENT_USER, kKey, L"missing", value));
    EXPECT_FALSE(UiRegReadText(HKEY_CURRENT_USER, L"Software\\OrvantaWinUtilTest\\NoSuchKey", L"five", value));
    EXPECT_EQ(value, L"untouched");
}

TEST_F(WinUtilRegistry, DwordOnlyAsFourBytesOfItsOwnType) {
    // Read as four little-endian bytes this is 7; read as eight it is 0x100000007. A read that cut
    // the longer value down to four bytes would wrongly give 7.
    const uint8_t bytes[8] = {7, 0, 0, 0, 1, 0, 0, 0};
    Store(L"four", REG_DWORD, bytes, 4);
    // The same four bytes as the value that is found, so only the type can be the reason for
    // refusing it.
    Store(L"binary", REG_BINARY, bytes, 4);
    // One character and its null are also four bytes: the size alone does not make a DWORD.
    Store(L"text", REG_SZ, L"7", 4);
    Store(L"qword", REG_QWORD, bytes, 8);
    DWORD v = 99;
    EXPECT_TRUE(UiRegReadDword(HKEY_CURRENT_USER, kKey, L"four", v));
    EXPECT_EQ(v, 7u);
    // The successful read left 7 here. Back at 99, the variable shows whether a refused read
    // writes to it.
    v = 99;
    for (const wchar_t* name : {L"binary", L"text", L"qword", L"missing"}) {
        SCOPED_TRACE(testing::Message() << static_cast<const void*>(name));
        EXPECT_FALSE(UiRegReadDword(HKEY_CURRENT_USER, kKey, name, v));
        EXPECT_EQ(v, 99u);
    }
}

TEST_F(WinUtilRegistry, WritesMakeTheKeyAndDeletesLeaveNothing) {
    // SetUp removed the key, so this write succeeds only if it makes the key itself. The value has
    // all bits set, to show that the largest DWORD is not taken for a failure.
    ASSERT_TRUE(UiRegWriteDword(HKEY_CURRENT_USER, kKey, L"n", 0xFFFFFFFFu));
    ASSERT_TRUE(UiRegWriteText(HKEY_CURRENT_USER, kKey, L"t", L"\u6E38\u620F"));
    // Written with the terminator counted, as other readers of the value expect.
    DWORD type = 0, size = 0;
    // With no buffer given, the call reports only the type and the size in bytes.
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, kKey, L"t", RRF_RT_ANY, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // Two characters and the terminator, six bytes.
    EXPECT_EQ(size, 3 * sizeof(wchar_t));
    DWORD n = 0;
    std::wstring t;
    EXPECT_TRUE(UiRegReadDword(HKEY_CURRENT_USER, kKey, L"n", n));
    EXPECT_EQ(n, 0xFFFFFFFFu);
    EXPECT_TRUE(UiRegReadText(HKEY_CURRENT_USER, kKey, L"t", t));
    EXPECT_EQ(t, L"\u6E38\u620F");
    EXPECT_TRUE(UiRegDeleteValue(HKEY_CURRENT_USER, kKey, L"t"));
    EXPECT_FALSE(UiRegReadText(HKEY_CURRENT_USER, kKey, L"t", t));
    // Deleting reports whether the value is absent afterwards, not whether it was there before. A
    // missing value or a missing key is therefore a success.
    EXPECT_TRUE(UiRegDeleteValue(HKEY_CURRENT_USER, kKey, L"t"));  // gone already
    EXPECT_TRUE(UiRegDeleteValue(HKEY_CURRENT_USER, L"Software\\OrvantaWinUtilTest\\NoSuchKey", L"t"));
}

TEST(WinUtilMonitors, EveryLookupAnswersWithTheScreenItsWindowIsOn) {
    const std::vector<UiRect> areas = UiWorkAreas();
    ASSERT_FALSE(areas.empty());
    // A popup without a frame covers exactly the rectangle given, and without WS_VISIBLE it does
    // not appear on the screen. STATIC is a system class, so none has to be registered.
    const HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 10, 20, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    const UiMonitorAreas of = UiMonitorOfWindow(w);
    DestroyWindow(w);
    // The window was given a width and a height, while a RECT holds far edges: 10 + 300 is 310 and
    // 20 + 200 is 220.
    const UiMonitorAreas byRect = UiMonitorOfRect(RECT{10, 20, 310, 220});
    EXPECT_EQ(of.whole, byRect.whole);
    EXPECT_EQ(of.work, byRect.work);
    EXPECT_EQ(areas.front(), of.work);  // primary first: the one at the origin
    // Holds because the window lies near the origin, which is the primary screen's top-left
    // corner, and these metrics give the primary screen's size.
    EXPECT_EQ(of.whole, (UiRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
    // A rectangle far off every screen: the nearest monitor, not nothing.
    EXPECT_FALSE(UiMonitorOfRect(RECT{-90000, -90000, -89000, -89000}).whole.IsEmpty());
}

TEST(WinUtilFiles, WholeFileUpToItsCap) {
    wchar_t folder[MAX_PATH] = {}, path[MAX_PATH] = {};
    ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
    // With zero as its number the call picks an unused name and creates the file, which provides
    // the empty file for the first read.
    ASSERT_NE(GetTempFileNameW(folder, L"ovu", 0, path), 0u);
    const std::string content = "0123456789";
    std::vector<uint8_t> bytes;
    std::string text;
    EXPECT_TRUE(UiReadWholeFile(path, bytes, 0));  // made empty: an empty file is no bytes
    EXPECT_TRUE(bytes.empty());
    {
        // Opened without sharing, so the handle has to be closed before the reads below can open
        // the file.
        const HANDLE f = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        DWORD wrote = 0;
        WriteFile(f, content.data(), static_cast<DWORD>(content.size()), &wrote, nullptr);
        CloseHandle(f);
    }
    EXPECT_TRUE(UiReadWholeFile(path, text, 10));  // at the cap
    EXPECT_EQ(text, content);
    EXPECT_FALSE(UiReadWholeFile(path, bytes, 9));  // one byte over it
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(UiReadWholeFile(path, bytes, 11));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
    DeleteFileW(path);
    // The vector still holds the ten digits here, so finding it empty afterwards shows that a
    // failed read clears it, unlike the registry reads.
    EXPECT_FALSE(UiReadWholeFile(path, bytes, 11));
    EXPECT_TRUE(bytes.empty());
}

TEST(WinUtilText, Utf8BothWaysAndTheAnsiPage) {
    const struct {
        const wchar_t* wide;
        const char* utf8;
    } cases[] = {
        {L"", ""},
        {L"abc", "abc"},
        {L"\u6E38\u620F", "\xE6\xB8\xB8\xE6\x88\x8F"},
        {L"\U0001F600", "\xF0\x9F\x98\x80"},  // a surrogate pair in UTF-16
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        // U+1F600 is the pair D83D DE00 and must become one four-byte sequence; converting each
        // half alone would lose the character.
        EXPECT_EQ(UiNarrowText(c.wide), c.utf8);
        EXPECT_EQ(UiWideText(c.utf8), c.wide);
    }
    // Plain ASCII, so the result does not depend on the machine's code page.
    EXPECT_EQ(UiNarrowText(L"Skin/a.png", CP_ACP), "Skin/a.png");
    // Text embedded nulls and all: the length, not the first null, decides.
    EXPECT_EQ(UiNarrowText(std::wstring(L"a\0b", 3)), std::string("a\0b", 3));
}

TEST(WinUtilSystemDlls, FunctionsFromTheSystemFolderOnly) {
    using TickCount = DWORD(WINAPI*)();
    const TickCount f = UiSystemFunction<TickCount>(L"kernel32.dll", "GetTickCount");
    ASSERT_NE(f, nullptr);
    // Every Win32 process has kernel32 loaded already, so an equal address shows that the lookup
    // reached that same module.
    EXPECT_EQ(reinterpret_cast<void*>(f),
              reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTickCount")));
    EXPECT_EQ(UiSystemProc(L"kernel32.dll", "NoSuchFunctionAnywhere"), nullptr);
    EXPECT_EQ(UiSystemLibrary(L"orvanta-no-such.dll"), nullptr);
    // An empty name must give null, not a handle to some module.
    EXPECT_EQ(UiSystemLibrary(L""), nullptr);
}

// Runs on the worker's thread; the event handle arrives as the untyped argument.
DWORD WINAPI SignalDone(void* event) {
    ::SetEvent(static_cast<HANDLE>(event));
    return 0;
}

TEST(WinUtilWorkers, ADetachedWorkerRuns) {
    // Manual reset and initially unset: once signalled it stays so, even if the worker ends before
    // the wait begins.
    const HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(UiStartDetachedWorker(SignalDone, done));
    // A detached worker leaves no handle to wait on, so the event is the only sign that it ran.
    // The time limit turns a worker that never starts into a failure instead of a hang.
    EXPECT_EQ(WaitForSingleObject(done, 5000), WAIT_OBJECT_0);
    CloseHandle(done);
}

}  // namespace
