// Where the game page's title goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/PageTitle.h"

namespace {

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

}  // namespace
