// Where the game page's title goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/PageTitle.h"

namespace {

// Checks how a page's title is cleaned and then handed to a label and the window. The recording
// target notes its setter calls in order as prefixed text, so comparing one vector checks the
// texts, their order and that no other setter was called. The list only grows, so a test that
// expects an exact list needs a target with no earlier calls.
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
    // A missing label also keeps the window title from being set: the third row has a usable title
    // and still expects no call.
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

TEST(CleanPageTitle, WhatAHostilePageCannotPutInTheTaskBar) {
    const CDuiString longTitle(300, L'A');
    // Cutting at 256 units would keep the first half of the pair and drop the second, so the
    // expected result stops at 255.
    CDuiString pairAtCut(255, L'a');
    pairAtCut += L"\xD83C\xDFAE";  // a character outside the basic plane, in two units: 256 and 257
    pairAtCut += L"zz";
    struct Case {
        const char* what;
        CDuiString title;
        CDuiString shown;
    };
    // The NUL row passes its length, 11, because the text would otherwise end after the "a". Ten
    // removed characters before 300 letters still give 256 letters, not 246, so removal comes
    // before the cut.
    const Case cases[] = {
        {"plain", L"\u6E38\u620F Orvanta", L"\u6E38\u620F Orvanta"},
        {"very long", longTitle, CDuiString(256, L'A')},
        {"exactly 256", CDuiString(256, L'b'), CDuiString(256, L'b')},
        {"right-to-left override", L"gpj.\u202Eexe", L"gpj.exe"},
        {"every override and isolate", L"a\u202A\u202B\u202C\u202D\u202Eb\u2066\u2067\u2068\u2069c", L"abc"},
        {"NUL and control characters", CDuiString(L"a\0b\tc\r\nd\x7F" L"\x85" L"e", 11), L"abcde"},
        {"a pair at the cut", pairAtCut, CDuiString(255, L'a')},
        {"removed characters do not count", CDuiString(10, L'\x01') + longTitle, CDuiString(256, L'A')},
        {"nothing left", L"\u202E\n", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CleanPageTitle(c.title), c.shown);
    }
    // What is left of a title of nothing but removed characters changes nothing.
    RecordingTitleTarget target(true);
    // This call must record nothing, as the same target is used again below.
    EXPECT_FALSE(ApplyPageTitle(L"\u202E\u202E", target));
    EXPECT_TRUE(target.calls.empty());
    EXPECT_TRUE(ApplyPageTitle(L"x\u202Ey", target));
    EXPECT_EQ(target.calls, (std::vector<std::wstring>{L"label:xy", L"window:xy"}));
}

}  // namespace
