// The game stage's window-free decisions: toolbar clicks, the tray tooltip and
// callback, the page title rule, the settings popup's dispatch and anchor.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/GameDecisions.h"

namespace {

// Cuts each wide character down to one char, which is right only for ASCII. It serves the trace
// messages of tables whose names are all ASCII.
std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

TEST(GameClickFor, NamesMapToTheirActionsExactly) {
    struct Case {
        const wchar_t* name;
        GameClick kind;
        const wchar_t* page;
    };
    // Different names may share an outcome: refreshbtn and reenterbtn both reload, guanfangbtn and
    // luntanbtn open the same page. A page is expected for OpenPage alone; the other kinds must
    // return a null pointer.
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
        // The casts let a failure print the two values as plain numbers.
        EXPECT_EQ(static_cast<int>(a.kind), static_cast<int>(c.kind));
        if (c.page) {
            // This has to be an ASSERT: building a std::wstring from a null pointer on the next
            // line is undefined, so the test must stop before it.
            ASSERT_NE(a.page, nullptr);
            EXPECT_EQ(std::wstring(a.page), c.page);
        } else {
            EXPECT_EQ(a.page, nullptr);
        }
    }
}

TEST(FillTrayTip, CutsTheNameToTheFieldAndTerminatesIt) {
    struct Case {
        size_t length;
        size_t copied;
    };
    // A field of 128 units holds 127 and the terminator, so 127 is the longest name kept whole and
    // 128 the first one cut.
    const Case cases[] = {{0, 0}, {1, 1}, {127, 127}, {128, 127}, {200, 127}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " characters");
        CDuiString name;
        // The letters run from A to Z and start over at index 26, so a copy that is shifted or out
        // of order differs from the expected text.
        for (size_t i = 0; i < c.length; ++i) name.push_back(static_cast<wchar_t>(L'A' + i % 26));
        wchar_t tip[128];
        // Filling the field with a visible character first exposes any unit that FillTrayTip
        // leaves unwritten.
        std::wmemset(tip, L'#', 128);
        EXPECT_EQ(FillTrayTip(name, tip, 128), c.copied);
        EXPECT_EQ(std::wstring(tip), name.substr(0, c.copied));
        // The loop starts at the terminator and covers the whole tail: with 1 character copied,
        // units 1 to 127 must all be zero. ASSERT ends the test at the first wrong unit instead of
        // reporting each one.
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
    // With 16-bit units the name is 126 + 2 = 128 long. A plain cut at 127 would keep the first
    // half of the pair, so the copy has to step back to 126. With 32-bit units the name is 127
    // long and fits whole.
    if (sizeof(wchar_t) == 2) {
        EXPECT_EQ(copied, 126u);
        EXPECT_EQ(std::wstring(tip), std::wstring(126, L'a'));
    } else {
        EXPECT_EQ(copied, 127u);
        EXPECT_EQ(std::wstring(tip), name);
    }
    // The Chinese title of a game fits whole.
    EXPECT_EQ(FillTrayTip(L"\u6E38\u620F", tip, 128), 2u);
    // The buffer still held the long name from above, so this also shows that a shorter name is
    // terminated over the old text.
    EXPECT_EQ(std::wstring(tip), L"\u6E38\u620F");
}

TEST(TrayActionFor, OnlyLeftPressesAndTheRightPressDoSomething) {
    // The full 32-bit value is compared. 0x00010201 has 0x0201 in its low half, yet must give
    // None, so masking off the upper half would break the last row. Presses act and releases do
    // not, which keeps one click from acting twice.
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

// Stands in for the window and writes down each setter call with a prefix naming the setter, so
// comparing one vector checks which calls were made, with what text and in what order.
class RecordingTitleTarget : public IPageTitleTarget {
public:
    explicit RecordingTitleTarget(bool hasLabel) : hasLabel_(hasLabel) {}
    // Fixed at construction, so a case chooses whether the label exists before ApplyPageTitle
    // asks.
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
    // A missing label also blocks the window title, even when the title has text. When both are
    // set, the label comes first.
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
        // The expected return value is derived from the row: true exactly when some call is
        // expected, so the result has to tell whether anything was changed.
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
    // The type is judged first: anything but "click" is ignored even with a known name. Once it is
    // a click, a name that matches no action gives Hide rather than Ignore, so "Quanping" closes
    // the popup instead of switching to full screen.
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
    // The button's rectangle is relative to the window, so its right and bottom edges are added to
    // the window's left and top: 1337 and 76. The UiSize carries a point here, cx as x and cy as
    // y.
    EXPECT_EQ(a.cx, 157 + 1180);
    EXPECT_EQ(a.cy, 51 + 25);
    // A window at negative coordinates: -1286 + 1180 = -106 and -4 + 25 = 21. The negative x has
    // to survive, since raising it to 0 would move the popup away from its button.
    a = PopupAnchor(UiRect{-1286, -4, 0, 764}, UiRect{1142, 7, 1180, 25});
    EXPECT_EQ(a.cx, -106);
    EXPECT_EQ(a.cy, 21);
}

}  // namespace
