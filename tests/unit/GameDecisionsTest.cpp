// The game stage's window-free decisions: toolbar clicks, the fullscreen switch,
// the tray tooltip and callback, the page title rule, the settings popup's
// dispatch and anchor, the Run value and the URL cache walk.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/GameDecisions.h"

namespace {

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

TEST(IsFullScreenKey, F8GoingDownOncePerPress) {
    struct Case {
        uintptr_t vk;
        intptr_t lParam;
        bool toggles;
    };
    const Case cases[] = {
        {0x77, 0x00420001, true},              // F8, first down
        {0x77, 0x40420001, false},             // F8 held: the key repeats
        {0x77, 0x00000001, true},              // posted with a bare repeat count
        {0x76, 0x00410001, false},             // F7
        {0x78, 0x00430001, false},             // F9
        {0x77, static_cast<intptr_t>(0xC0420001u), false},  // F8 coming up, as a key-up carries it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.vk << " " << c.lParam);
        EXPECT_EQ(IsFullScreenKey(c.vk, c.lParam), c.toggles);
    }
}

TEST(GameClickFor, NamesMapToTheirActionsExactly) {
    struct Case {
        const wchar_t* name;
        GameClick kind;
        const wchar_t* page;
    };
    const Case cases[] = {
        {L"restorebtn", GameClick::Restore, nullptr},
        {L"maxbtn", GameClick::Maximize, nullptr},
        {L"hidebtn", GameClick::Hide, nullptr},
        {L"minbtn", GameClick::Minimize, nullptr},
        {L"closebtn", GameClick::Close, nullptr},
        {L"refreshbtn", GameClick::Reload, nullptr},
        {L"reenterbtn", GameClick::Reload, nullptr},
        {L"guanfangbtn", GameClick::OpenPage, L"https://orvanta.vexaplay.example/"},
        {L"luntanbtn", GameClick::OpenPage, L"https://orvanta.vexaplay.example/"},
        {L"chargebtn", GameClick::OpenPage, L"https://www.vexaplay.example/pay/"},
        {L"kefubtn", GameClick::OpenPage, L"https://www.vexaplay.example/service/online_service"},
        {L"setbtn", GameClick::Settings, nullptr},
        // Exact names only: letter case, stray spaces and the login window's names do nothing.
        {L"Closebtn", GameClick::None, nullptr},
        {L"SETBTN", GameClick::None, nullptr},
        {L"closebtn ", GameClick::None, nullptr},
        {L"officialbtn", GameClick::None, nullptr},
        {L"", GameClick::None, nullptr},
        {L"quanping", GameClick::None, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        GameClickAction a = GameClickFor(c.name);
        EXPECT_EQ(static_cast<int>(a.kind), static_cast<int>(c.kind));
        if (c.page) {
            ASSERT_NE(a.page, nullptr);
            EXPECT_EQ(std::wstring(a.page), c.page);
        } else {
            EXPECT_EQ(a.page, nullptr);
        }
    }
}

TEST(NextFullScreenStep, AlternatesBetweenScreenAndWorkAreaEdges) {
    const UiSize screen{1600, 900};
    // A work area that does not start at the origin shows that its right and
    // bottom edges, not its width and height, become the size.
    const UiRect workArea{100, 40, 1600, 870};
    uint32_t style = 0x160B0000;  // the game window after creation, maximized or not
    struct Expected {
        uint32_t style;
        int width, height;
    };
    const Expected sequence[] = {
        {0x80000000u, 1600, 900},  // in: WS_POPUP alone, the whole screen
        {0x01000000u, 1600, 870},  // out: WS_MAXIMIZE alone, to the work area's edges
        {0x80000000u, 1600, 900},
        {0x01000000u, 1600, 870},
    };
    for (const Expected& e : sequence) {
        SCOPED_TRACE(testing::Message() << "toggle #" << (&e - sequence) << " from style " << std::hex << style);
        FullScreenStep step = NextFullScreenStep(style, screen, workArea);
        EXPECT_EQ(step.style, e.style);
        EXPECT_EQ(step.x, 0);
        EXPECT_EQ(step.y, 0);
        EXPECT_EQ(step.width, e.width);
        EXPECT_EQ(step.height, e.height);
        style = step.style;
    }
    // Only WS_POPUP decides: a popup with other bits still leaves full screen.
    EXPECT_EQ(NextFullScreenStep(0x94080000u, screen, workArea).style, 0x01000000u);
    EXPECT_EQ(NextFullScreenStep(0x7FFFFFFFu, screen, workArea).style, 0x80000000u);
}

TEST(FillTrayTip, CutsTheNameToTheFieldAndTerminatesIt) {
    struct Case {
        size_t length;
        size_t copied;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {127, 127}, {128, 127}, {200, 127}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " characters");
        CDuiString name;
        for (size_t i = 0; i < c.length; ++i) name.push_back(static_cast<wchar_t>(L'A' + i % 26));
        wchar_t tip[128];
        std::wmemset(tip, L'#', 128);
        EXPECT_EQ(FillTrayTip(name, tip, 128), c.copied);
        EXPECT_EQ(std::wstring(tip), name.substr(0, c.copied));
        for (size_t i = c.copied; i < 128; ++i) ASSERT_EQ(tip[i], L'\0') << "unit " << i;
    }
}

TEST(FillTrayTip, NeverKeepsHalfACharacter) {
    // 126 letters and one character outside the basic plane: two UTF-16 units,
    // which do not both fit in 127 where wchar_t is 16 bits wide.
    CDuiString name(126, L'a');
    name += L"\U0001F3AE";
    wchar_t tip[128];
    const size_t copied = FillTrayTip(name, tip, 128);
    if (sizeof(wchar_t) == 2) {
        EXPECT_EQ(copied, 126u);
        EXPECT_EQ(std::wstring(tip), std::wstring(126, L'a'));
    } else {
        EXPECT_EQ(copied, 127u);
        EXPECT_EQ(std::wstring(tip), name);
    }
    // The Chinese title of a game fits whole.
    EXPECT_EQ(FillTrayTip(L"\u6E38\u620F", tip, 128), 2u);
    EXPECT_EQ(std::wstring(tip), L"\u6E38\u620F");
}

TEST(TrayActionFor, OnlyLeftPressesAndTheRightPressDoSomething) {
    const std::map<uint32_t, TrayAction> cases = {
        {0x0201, TrayAction::ShowIfHidden},  // WM_LBUTTONDOWN
        {0x0203, TrayAction::ShowIfHidden},  // WM_LBUTTONDBLCLK
        {0x0204, TrayAction::OpenMenu},      // WM_RBUTTONDOWN
        {0x0202, TrayAction::None},          // WM_LBUTTONUP
        {0x0205, TrayAction::None},          // WM_RBUTTONUP
        {0x0206, TrayAction::None},          // WM_RBUTTONDBLCLK
        {0x0200, TrayAction::None},          // WM_MOUSEMOVE
        {0x0207, TrayAction::None},          // WM_MBUTTONDOWN
        {0x007B, TrayAction::None},          // WM_CONTEXTMENU
        {0x0400, TrayAction::None},          // NIN_SELECT
        {0x00010201, TrayAction::None},      // a left press with a version-4 icon id above it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.first);
        EXPECT_EQ(static_cast<int>(TrayActionFor(c.first)), static_cast<int>(c.second));
    }
}

class RecordingTitleTarget : public IPageTitleTarget {
public:
    explicit RecordingTitleTarget(bool hasLabel) : hasLabel_(hasLabel) {}
    bool HasTitleLabel() const override { return hasLabel_; }
    void SetTitleLabel(const CDuiString& title) override { calls.push_back(L"label:" + title); }
    void SetWindowTitle(const CDuiString& title) override { calls.push_back(L"window:" + title); }
    std::vector<std::wstring> calls;

private:
    bool hasLabel_;
};

TEST(ApplyPageTitle, EmptyTitleOrNoLabelChangesNothing) {
    struct Case {
        const wchar_t* title;
        bool hasLabel;
        std::vector<std::wstring> calls;
    };
    const Case cases[] = {
        {L"", true, {}},
        {L"", false, {}},
        {L"\u6E38\u620F", false, {}},
        {L"\u6E38\u620F", true, {L"label:\u6E38\u620F", L"window:\u6E38\u620F"}},
        {L" ", true, {L"label: ", L"window: "}},  // only the empty title is skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        RecordingTitleTarget target(c.hasLabel);
        EXPECT_EQ(ApplyPageTitle(c.title, target), !c.calls.empty());
        EXPECT_EQ(target.calls, c.calls);
    }
}

TEST(PopupActionFor, ClickInAnyCaseThenExactNames) {
    struct Case {
        const wchar_t* type;
        const wchar_t* name;
        PopupAction action;
    };
    const Case cases[] = {
        {L"click", L"quanping", PopupAction::FullScreen},
        {L"CLICK", L"kaijiqidong", PopupAction::AutoStart},
        {L"cLiCk", L"qinglihuancun", PopupAction::ClearCache},
        {L"click", L"Quanping", PopupAction::Hide},  // names are exact
        {L"click", L"", PopupAction::Hide},
        {L"click", L"closebtn", PopupAction::Hide},
        {L"setfocus", L"quanping", PopupAction::Ignore},
        {L"killfocus", L"kaijiqidong", PopupAction::Ignore},
        {L"clicks", L"quanping", PopupAction::Ignore},
        {L"clic", L"quanping", PopupAction::Ignore},
        {L"", L"quanping", PopupAction::Ignore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.type) + " / " + Narrow(c.name));
        EXPECT_EQ(static_cast<int>(PopupActionFor(c.type, c.name)), static_cast<int>(c.action));
    }
}

TEST(PopupAnchor, WindowOriginPlusTheButtonsLowerRightCorner) {
    // The shipped layout at 1286 pixels wide puts "setbtn" at 1142..1180 x 7..25.
    UiSize a = PopupAnchor(UiRect{157, 51, 1443, 819}, UiRect{1142, 7, 1180, 25});
    EXPECT_EQ(a.cx, 157 + 1180);
    EXPECT_EQ(a.cy, 51 + 25);
    a = PopupAnchor(UiRect{-1286, -4, 0, 764}, UiRect{1142, 7, 1180, 25});
    EXPECT_EQ(a.cx, -106);
    EXPECT_EQ(a.cy, 21);
}

TEST(AutoStartCommand, QuotedOnlyWhenThePathHasASpace) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:\\Games\\Orvanta.exe", L"C:\\Games\\Orvanta.exe"},
        {L"C:\\Program Files\\Orvanta\\Orvanta.exe", L"\"C:\\Program Files\\Orvanta\\Orvanta.exe\""},
        {L"C:\\a\tb\\Orvanta.exe", L"\"C:\\a\tb\\Orvanta.exe\""},
        {L"C:\\\u6E38\u620F\\Orvanta.exe", L"C:\\\u6E38\u620F\\Orvanta.exe"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.first));
        EXPECT_EQ(AutoStartCommand(c.first), c.second);
    }
}

// ---- the URL cache walk against a scripted cache --------------------------------------------

struct FakeEntry {
    std::wstring url;
    uint32_t type;
    uint32_t size;  // bytes the entry needs
};

// What the fake writes into the caller's buffer: enough to tell entries apart.
struct FakeRecord {
    uint32_t type;
    uint32_t index;
};

class FakeCache : public IUrlCacheEnumerator {
public:
    explicit FakeCache(std::vector<FakeEntry> entries) : entries_(std::move(entries)) {}

    uintptr_t FindFirst(void* entry, uint32_t& size, uint32_t& error) override {
        calls.push_back("first " + std::to_string(size));
        next_ = 0;
        uintptr_t handle = 0;
        Fetch(entry, size, error);
        if (error == 0 || (error == kErrorInsufficientBuffer && handleOnTooSmall)) handle = kHandle;
        return handle;
    }
    void FindNext(uintptr_t handle, void* entry, uint32_t& size, uint32_t& error) override {
        calls.push_back("next " + std::to_string(size));
        if (handle != kHandle) {
            error = 6;  // ERROR_INVALID_HANDLE
            return;
        }
        Fetch(entry, size, error);
    }
    uint32_t EntryType(const void* entry) override { return static_cast<const FakeRecord*>(entry)->type; }
    void DeleteEntry(const void* entry) override {
        deleted.push_back(entries_[static_cast<const FakeRecord*>(entry)->index].url);
    }
    void Close(uintptr_t handle) override { closed.push_back(handle); }

    static constexpr uintptr_t kHandle = 0x5EED;
    bool handleOnTooSmall = false;             // as Windows does not, but another cache might
    std::map<size_t, uint32_t> failAt;         // entry index -> error when fetching it
    std::map<size_t, uint32_t> reportedSize;   // entry index -> size reported instead of its own
    std::vector<std::string> calls;
    std::vector<std::wstring> deleted;
    std::vector<uintptr_t> closed;

private:
    void Fetch(void* entry, uint32_t& size, uint32_t& error) {
        if (next_ >= entries_.size()) {
            error = kErrorNoMoreItems;
            return;
        }
        if (failAt.count(next_)) {
            error = failAt[next_];
            return;
        }
        const FakeEntry& e = entries_[next_];
        if (size < e.size) {
            size = reportedSize.count(next_) ? reportedSize[next_] : e.size;
            error = kErrorInsufficientBuffer;
            return;
        }
        std::memset(entry, 0xCD, size);  // the whole buffer must be writable
        FakeRecord rec{e.type, static_cast<uint32_t>(next_)};
        std::memcpy(entry, &rec, sizeof(rec));
        error = 0;
        ++next_;
    }

    std::vector<FakeEntry> entries_;
    size_t next_ = 0;
};

TEST(ClearUrlCache, EmptyCacheEndsAtOnceAndClosesNoHandle) {
    FakeCache cache({});
    EXPECT_EQ(ClearUrlCache(cache), kErrorNoMoreItems);
    EXPECT_EQ(cache.calls, std::vector<std::string>{"first 4096"});
    EXPECT_TRUE(cache.deleted.empty());
    EXPECT_TRUE(cache.closed.empty());
}

TEST(ClearUrlCache, DeletesEverythingButCookiesAndClosesTheHandle) {
    FakeCache cache({
        {L"http://a/1", 0x00000001, 300},           // NORMAL_CACHE_ENTRY
        {L"Cookie:user@a/", 0x00100001, 200},       // a cookie, with the normal bit too
        {L"http://a/2", 0x00040000, 500},           // URLHISTORY_CACHE_ENTRY
        {L"Cookie:user@b/", 0x00100000, 200},
        {L"http://a/3", 0x00000000, 100},
    });
    EXPECT_EQ(ClearUrlCache(cache), kErrorNoMoreItems);
    EXPECT_EQ(cache.deleted, (std::vector<std::wstring>{L"http://a/1", L"http://a/2", L"http://a/3"}));
    EXPECT_EQ(cache.closed, std::vector<uintptr_t>{FakeCache::kHandle});
    EXPECT_EQ(cache.calls, (std::vector<std::string>{"first 4096", "next 4096", "next 4096", "next 4096",
                                                     "next 4096", "next 4096"}));
}

TEST(ClearUrlCache, ABigEntryGrowsTheBufferOnceAndIsFetchedAgain) {
    FakeCache cache({
        {L"http://a/small", 1, 1000},
        {L"http://a/big", 1, 5000},
        {L"http://a/after", 1, 4500},
        {L"http://a/bigger", 1, 6000},
    });
    EXPECT_EQ(ClearUrlCache(cache), kErrorNoMoreItems);
    EXPECT_EQ(cache.calls, (std::vector<std::string>{
                               "first 4096",
                               "next 4096",  // the big one does not fit: 5000 reported
                               "next 5000",  // the same entry again, now in the new buffer
                               "next 5000",  // the larger buffer serves the next one
                               "next 5000",  // too small again: 6000
                               "next 6000",
                               "next 6000",  // end
                           }));
    EXPECT_EQ(cache.deleted, (std::vector<std::wstring>{L"http://a/small", L"http://a/big", L"http://a/after",
                                                        L"http://a/bigger"}));
    EXPECT_EQ(cache.closed, std::vector<uintptr_t>{FakeCache::kHandle});
}

TEST(ClearUrlCache, AFirstEntryTooBigIsAskedForAgainFromTheStart) {
    // Windows opens no enumeration when the first entry does not fit.
    FakeCache cache({{L"http://a/big", 1, 9000}, {L"http://a/next", 1, 10}});
    EXPECT_EQ(ClearUrlCache(cache), kErrorNoMoreItems);
    EXPECT_EQ(cache.calls, (std::vector<std::string>{"first 4096", "first 9000", "next 9000", "next 9000"}));
    EXPECT_EQ(cache.deleted, (std::vector<std::wstring>{L"http://a/big", L"http://a/next"}));
    EXPECT_EQ(cache.closed, std::vector<uintptr_t>{FakeCache::kHandle});

    // A cache that did open one goes on with it.
    FakeCache keeps({{L"http://a/big", 1, 9000}});
    keeps.handleOnTooSmall = true;
    EXPECT_EQ(ClearUrlCache(keeps), kErrorNoMoreItems);
    EXPECT_EQ(keeps.calls, (std::vector<std::string>{"first 4096", "next 9000", "next 9000"}));
    EXPECT_EQ(keeps.deleted, std::vector<std::wstring>{L"http://a/big"});
    EXPECT_EQ(keeps.closed, std::vector<uintptr_t>{FakeCache::kHandle});
}

TEST(ClearUrlCache, AnUnexpectedErrorEndsTheWalk) {
    struct Case {
        const char* what;
        size_t failIndex;
        uint32_t error;
        std::vector<std::wstring> deleted;
        bool closed;
    };
    const Case cases[] = {
        {"first call", 0, 5 /* ERROR_ACCESS_DENIED */, {}, false},
        {"later call", 2, 1117 /* ERROR_IO_DEVICE */, {L"http://a/0", L"http://a/1"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeCache cache({{L"http://a/0", 1, 10}, {L"http://a/1", 1, 10}, {L"http://a/2", 1, 10}});
        cache.failAt[c.failIndex] = c.error;
        EXPECT_EQ(ClearUrlCache(cache), c.error);
        EXPECT_EQ(cache.deleted, c.deleted);
        EXPECT_EQ(cache.closed.size(), c.closed ? 1u : 0u);
        EXPECT_EQ(cache.calls.size(), c.failIndex + 1);
    }
}

TEST(ClearUrlCache, ABrokenSizeReportEndsTheWalkInsteadOfLooping) {
    struct Case {
        const char* what;
        uint32_t reported;
    };
    const Case cases[] = {
        {"no larger than offered", 4096},
        {"smaller than offered", 100},
        {"absurdly large", 0xFFFFFFF0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeCache cache({{L"http://a/0", 1, 10}, {L"http://a/big", 1, 8000}, {L"http://a/2", 1, 10}});
        cache.reportedSize[1] = c.reported;
        EXPECT_EQ(ClearUrlCache(cache), kErrorInsufficientBuffer);
        EXPECT_EQ(cache.deleted, std::vector<std::wstring>{L"http://a/0"});
        EXPECT_EQ(cache.closed, std::vector<uintptr_t>{FakeCache::kHandle});
        EXPECT_EQ(cache.calls, (std::vector<std::string>{"first 4096", "next 4096"}));
    }
}

}  // namespace
