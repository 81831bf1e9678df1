// Buttons driven through the window core's input: hot, pushed and captured states,
// "click" notifications, keys on the focused button, disabled buttons, the image
// each state paints, and what a state change repaints.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "skin/core/UiControls.h"
#include "skin/core/UiDialogBuilder.h"
#include "skin/core/UiWindowCore.h"

namespace {

constexpr unsigned kVkTab = 0x09;
constexpr unsigned kVkReturn = 0x0D;
constexpr unsigned kVkEscape = 0x1B;
constexpr unsigned kVkSpace = 0x20;
constexpr unsigned kVkA = 0x41;

std::string RectText(const UiRect& r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
    return buf;
}

struct Notification {
    std::wstring sender;
    std::wstring type;
};

class Recorder : public IUiNotifyReceiver {
public:
    void Notify(CControlUI* sender, const wchar_t* type) override {
        got.push_back({sender ? std::wstring(sender->GetName()) : L"(null)", type ? type : L"(null)"});
    }
    int Count(const wchar_t* sender, const wchar_t* type) const {
        int n = 0;
        for (const Notification& x : got) n += (x.sender == sender && x.type == type);
        return n;
    }
    std::vector<Notification> got;
};

// A 100 x 40 window. The button row is 5..15 high:
//   a 10..30 (all five images), l 30..50 (a label), b 50..70 (normal image only),
//   c 70..90 (normal and hot images); everything else is layout.
const char* const kLayout =
    "<Window><VerticalLayout>"
    "<HorizontalLayout height=\"5\"/>"
    "<HorizontalLayout height=\"10\">"
    "<VerticalLayout width=\"10\"/>"
    "<Button name=\"a\" width=\"20\" normalimage=\"n\" hotimage=\"h\" pushedimage=\"p\" focusedimage=\"f\" "
    "disabledimage=\"d\"/>"
    "<Label name=\"l\" width=\"20\"/>"
    "<Button name=\"b\" width=\"20\" normalimage=\"bn\"/>"
    "<Button name=\"c\" width=\"20\" normalimage=\"cn\" hotimage=\"ch\"/>"
    "</HorizontalLayout>"
    "<VerticalLayout/>"
    "</VerticalLayout></Window>";

class ButtonInput : public testing::Test {
protected:
    void SetUp() override {
        const std::string xml = kLayout;
        CDialogBuilder builder;
        core.AttachRoot(builder.Create(reinterpret_cast<const uint8_t*>(xml.data()), xml.size(), &core));
        ASSERT_NE(core.GetRoot(), nullptr);
        core.SetNotifyReceiver(&recorder);
        core.SetClientSize(100, 40);
        core.LayoutIfNeeded();
        a = Button(L"a");
        b = Button(L"b");
        c = Button(L"c");
        ASSERT_TRUE(a && b && c);
        ASSERT_EQ("10,5,30,15", RectText(a->GetPos()));
        ASSERT_EQ("50,5,70,15", RectText(b->GetPos()));
        ASSERT_EQ("70,5,90,15", RectText(c->GetPos()));
        core.TakeInvalidRect();
    }

    CButtonUI* Button(const wchar_t* name) { return dynamic_cast<CButtonUI*>(core.FindControl(name)); }
    static bool Has(const CButtonUI* btn, unsigned bits) { return (btn->GetButtonState() & bits) == bits; }
    static bool HasAny(const CButtonUI* btn, unsigned bits) { return (btn->GetButtonState() & bits) != 0; }
    int Clicks() const { return static_cast<int>(recorder.got.size()); }

    CUiWindowCore core;
    Recorder recorder;
    CButtonUI* a = nullptr;
    CButtonUI* b = nullptr;
    CButtonUI* c = nullptr;
};

TEST_F(ButtonInput, HotFollowsThePointer) {
    core.OnMouseMove(20, 10);
    EXPECT_TRUE(Has(a, UISTATE_HOT));
    EXPECT_EQ(a, core.GetHot());
    core.OnMouseMove(29, 14);  // still inside: the last pixel
    EXPECT_TRUE(Has(a, UISTATE_HOT));
    core.OnMouseMove(30, 10);  // the label next to it
    EXPECT_FALSE(HasAny(a, UISTATE_HOT));
    EXPECT_FALSE(HasAny(b, UISTATE_HOT));
    core.OnMouseMove(55, 10);
    EXPECT_TRUE(Has(b, UISTATE_HOT));
    core.OnMouseMove(75, 10);  // straight from one button onto the next
    EXPECT_FALSE(HasAny(b, UISTATE_HOT));
    EXPECT_TRUE(Has(c, UISTATE_HOT));
    core.OnMouseLeave();  // the pointer left the window
    EXPECT_FALSE(HasAny(c, UISTATE_HOT));
    EXPECT_EQ(nullptr, core.GetHot());
    EXPECT_EQ(0, Clicks()) << "hovering clicked";
}

TEST_F(ButtonInput, PressPushesAndCapturesAndReleaseInsideClicksOnce) {
    for (bool doubleClick : {false, true}) {
        SCOPED_TRACE(doubleClick ? "double click" : "single press");
        recorder.got.clear();
        core.OnMouseMove(20, 10);
        core.OnButtonDown(20, 10, doubleClick);
        EXPECT_TRUE(Has(a, UISTATE_PUSHED | UISTATE_CAPTURED));
        EXPECT_EQ(a, core.GetCaptured());
        EXPECT_TRUE(core.WantsCapture());
        EXPECT_EQ(0, Clicks()) << "clicked on press";

        core.OnButtonUp(21, 11);
        ASSERT_EQ(1, Clicks());
        EXPECT_EQ(L"a", recorder.got[0].sender);
        EXPECT_EQ(L"click", recorder.got[0].type);
        EXPECT_FALSE(HasAny(a, UISTATE_PUSHED | UISTATE_CAPTURED));
        EXPECT_EQ(nullptr, core.GetCaptured());
        EXPECT_FALSE(core.WantsCapture());

        core.OnButtonUp(21, 11);  // a stray release clicks nothing
        EXPECT_EQ(1, Clicks());
    }
}

TEST_F(ButtonInput, WhileCapturedPushedFollowsThePointer) {
    core.OnMouseMove(20, 10);
    core.OnButtonDown(20, 10, false);
    // Holding the capture changes only what pushed means: hot still follows the
    // pointer, for the captured button and for the one the pointer is over.
    struct Step {
        int x, y;
        bool pushed;  // a
        bool aHot, bHot;
    };
    const Step steps[] = {
        {25, 12, true, true, false},   {30, 10, false, false, false},  // onto the label
        {55, 10, false, false, true},                                  // onto another button
        {5, 10, false, false, false},  {-5, -5, false, false, false},  // outside the window
        {10, 5, true, true, false},                                    // back in at the top-left pixel
        {10, 15, false, false, false}, {29, 14, true, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "(" << s.x << ", " << s.y << ")");
        core.OnMouseMove(s.x, s.y);
        EXPECT_EQ(s.pushed, HasAny(a, UISTATE_PUSHED));
        EXPECT_EQ(s.aHot, HasAny(a, UISTATE_HOT));
        EXPECT_EQ(s.bHot, HasAny(b, UISTATE_HOT));
        EXPECT_TRUE(Has(a, UISTATE_CAPTURED));
        EXPECT_EQ(a, core.GetCaptured());
        EXPECT_FALSE(HasAny(b, UISTATE_PUSHED | UISTATE_CAPTURED));
        EXPECT_STREQ(s.pushed ? L"p" : (s.aHot ? L"h" : L"n"), a->CurrentImage().c_str());
    }
    // The system's leave while captured keeps the capture, and the pointer is still
    // over the button: it stays hot and pushed.
    core.OnMouseLeave();
    EXPECT_EQ(a, core.GetCaptured());
    EXPECT_TRUE(Has(a, UISTATE_HOT | UISTATE_PUSHED | UISTATE_CAPTURED));
    core.OnButtonUp(29, 14);
    EXPECT_EQ(1, recorder.Count(L"a", L"click"));
    EXPECT_EQ(1, Clicks());
    EXPECT_TRUE(Has(a, UISTATE_HOT)) << "the release left the pointer over the button";
    EXPECT_FALSE(HasAny(a, UISTATE_PUSHED | UISTATE_CAPTURED));
}

TEST_F(ButtonInput, ReleaseClicksOnlyInside) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> moves;  // after the press
        int x, y;                                // release point
        int clicks;
    };
    const Case cases[] = {
        {"where it was pressed", {}, 20, 10, 1},
        {"at the last pixel", {}, 29, 14, 1},
        {"just right of it", {}, 30, 10, 0},
        {"just below it", {}, 20, 15, 0},
        {"over another button", {{55, 10}}, 55, 10, 0},
        {"out and back in", {{60, 30}, {-1, -1}, {12, 6}}, 12, 6, 1},
        {"outside the window", {{200, 200}}, 200, 200, 0},
    };
    for (const Case& c0 : cases) {
        SCOPED_TRACE(c0.what);
        recorder.got.clear();
        core.OnMouseMove(20, 10);
        core.OnButtonDown(20, 10, false);
        ASSERT_EQ(a, core.GetCaptured());
        for (auto m : c0.moves) core.OnMouseMove(m.first, m.second);
        core.OnButtonUp(c0.x, c0.y);
        EXPECT_EQ(c0.clicks, Clicks());
        EXPECT_EQ(c0.clicks, recorder.Count(L"a", L"click"));
        EXPECT_FALSE(HasAny(a, UISTATE_PUSHED | UISTATE_CAPTURED));
        EXPECT_EQ(nullptr, core.GetCaptured());
    }
}

TEST_F(ButtonInput, LosingTheCaptureLetsGoWithoutClick) {
    core.OnMouseMove(20, 10);
    core.OnButtonDown(20, 10, false);
    core.OnCaptureLost();
    EXPECT_FALSE(HasAny(a, UISTATE_PUSHED | UISTATE_CAPTURED));
    EXPECT_EQ(nullptr, core.GetCaptured());
    core.OnButtonUp(20, 10);
    EXPECT_EQ(0, Clicks());
}

TEST_F(ButtonInput, PressOutsideButtonsCapturesNothing) {
    for (auto p : {std::make_pair(40, 10), std::make_pair(5, 10), std::make_pair(50, 30), std::make_pair(150, 10)}) {
        SCOPED_TRACE(testing::Message() << "(" << p.first << ", " << p.second << ")");
        core.OnMouseMove(p.first, p.second);
        core.OnButtonDown(p.first, p.second, false);
        EXPECT_EQ(nullptr, core.GetCaptured());
        EXPECT_FALSE(core.WantsCapture());
        core.OnMouseMove(20, 10);  // dragging onto a button does not push it
        EXPECT_FALSE(HasAny(a, UISTATE_PUSHED));
        core.OnButtonUp(20, 10);
    }
    EXPECT_EQ(0, Clicks());
}

TEST_F(ButtonInput, SpaceAndEnterClickTheFocusedButton) {
    struct Case {
        unsigned key;
        int clicks;
    };
    const Case cases[] = {{kVkSpace, 1}, {kVkReturn, 1}, {kVkA, 0}, {kVkEscape, 0}, {kVkTab, 0}};
    core.MoveFocus(true);
    ASSERT_EQ(a, core.GetFocus());
    EXPECT_TRUE(Has(a, UISTATE_FOCUSED));
    for (const Case& c0 : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c0.key);
        recorder.got.clear();
        core.OnKeyDown(c0.key);
        EXPECT_EQ(c0.clicks, Clicks());
        EXPECT_EQ(c0.clicks, recorder.Count(L"a", L"click"));
    }
    // Without a focused button the keys do nothing.
    core.SetFocus(nullptr);
    EXPECT_FALSE(HasAny(a, UISTATE_FOCUSED));
    recorder.got.clear();
    EXPECT_FALSE(core.OnKeyDown(kVkSpace));
    EXPECT_FALSE(core.OnKeyDown(kVkReturn));
    EXPECT_EQ(0, Clicks());
}

TEST_F(ButtonInput, FocusMovesThroughUsableButtons) {
    std::wstring order;
    for (int i = 0; i < 4; ++i) {
        core.MoveFocus(true);
        order += core.GetFocus() ? std::wstring(core.GetFocus()->GetName()) : L"-";
    }
    EXPECT_EQ(L"abca", order);
    EXPECT_TRUE(Has(a, UISTATE_FOCUSED));
    EXPECT_FALSE(HasAny(c, UISTATE_FOCUSED)) << "the focus left c but c still shows it";
    core.MoveFocus(false);
    EXPECT_EQ(c, core.GetFocus());

    // A disabled or hidden button is passed over.
    b->SetEnabled(false);
    c->SetVisible(false);
    core.LayoutIfNeeded();
    core.SetFocus(nullptr);
    order.clear();
    for (int i = 0; i < 3; ++i) {
        core.MoveFocus(true);
        order += core.GetFocus() ? std::wstring(core.GetFocus()->GetName()) : L"-";
    }
    EXPECT_EQ(L"aaa", order);
}

TEST_F(ButtonInput, DisabledButtonIgnoresInput) {
    a->SetEnabled(false);
    core.OnMouseMove(20, 10);
    EXPECT_FALSE(HasAny(a, UISTATE_HOT));
    core.OnButtonDown(20, 10, false);
    EXPECT_FALSE(HasAny(a, UISTATE_PUSHED | UISTATE_CAPTURED));
    EXPECT_EQ(nullptr, core.GetCaptured());
    core.OnButtonUp(20, 10);
    core.OnButtonDown(20, 10, true);
    core.OnButtonUp(20, 10);
    EXPECT_EQ(0, Clicks());

    core.MoveFocus(true);
    EXPECT_EQ(b, core.GetFocus()) << "a disabled button took the focus";
    core.SetFocus(a);  // even when given the focus directly, keys do nothing
    core.OnKeyDown(kVkSpace);
    core.OnKeyDown(kVkReturn);
    EXPECT_EQ(0, Clicks());

    // Enabled again, it works again.
    a->SetEnabled(true);
    core.OnKeyDown(kVkSpace);
    EXPECT_EQ(1, recorder.Count(L"a", L"click"));
}

TEST_F(ButtonInput, DisablingAPushedButtonDropsItsStateAndClick) {
    core.OnMouseMove(20, 10);
    core.OnButtonDown(20, 10, false);
    ASSERT_TRUE(Has(a, UISTATE_HOT | UISTATE_PUSHED | UISTATE_CAPTURED));
    a->SetEnabled(false);
    EXPECT_FALSE(HasAny(a, UISTATE_HOT | UISTATE_PUSHED | UISTATE_CAPTURED));
    core.OnButtonUp(20, 10);
    EXPECT_EQ(0, Clicks());
    EXPECT_EQ(nullptr, core.GetCaptured());
}

// The states a test can put a button in through input, one bit each.
enum : unsigned { kFocused = 1, kHot = 2, kPushed = 4, kDisabled = 8 };

TEST_F(ButtonInput, ImageOfEachStateByPrecedenceWithFallbackToNormal) {
    struct Case {
        const wchar_t* button;
        unsigned state;
        const wchar_t* image;
    };
    const Case cases[] = {
        // All five images set: disabled > pushed > hot > focused > normal.
        {L"a", 0, L"n"},
        {L"a", kFocused, L"f"},
        {L"a", kHot, L"h"},
        {L"a", kHot | kFocused, L"h"},
        {L"a", kHot | kPushed, L"p"},
        {L"a", kHot | kPushed | kFocused, L"p"},
        {L"a", kDisabled, L"d"},
        {L"a", kDisabled | kFocused, L"d"},
        // Only the normal image: it is drawn in every state.
        {L"b", 0, L"bn"},
        {L"b", kFocused, L"bn"},
        {L"b", kHot, L"bn"},
        {L"b", kHot | kPushed, L"bn"},
        {L"b", kDisabled, L"bn"},
        // Normal and hot: a state whose image is missing falls back to normal, not to hot.
        {L"c", 0, L"cn"},
        {L"c", kFocused, L"cn"},
        {L"c", kHot, L"ch"},
        {L"c", kHot | kFocused, L"ch"},
        {L"c", kHot | kPushed, L"cn"},
        {L"c", kDisabled, L"cn"},
    };
    for (const Case& c0 : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(c0.button)) << " state " << c0.state);
        // A fresh window for every case.
        CUiWindowCore w;
        const std::string xml = kLayout;
        CDialogBuilder builder;
        w.AttachRoot(builder.Create(reinterpret_cast<const uint8_t*>(xml.data()), xml.size(), &w));
        w.SetClientSize(100, 40);
        w.LayoutIfNeeded();
        auto* btn = dynamic_cast<CButtonUI*>(w.FindControl(c0.button));
        ASSERT_NE(btn, nullptr);
        const UiRect r = btn->GetPos();
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        if (c0.state & kFocused) w.SetFocus(btn);
        if (c0.state & kHot) w.OnMouseMove(x, y);
        if (c0.state & kPushed) w.OnButtonDown(x, y, false);
        if (c0.state & kDisabled) btn->SetEnabled(false);

        const unsigned s = btn->GetButtonState();
        EXPECT_EQ((c0.state & kFocused) != 0, (s & UISTATE_FOCUSED) != 0);
        EXPECT_EQ((c0.state & kHot) != 0, (s & UISTATE_HOT) != 0);
        EXPECT_EQ((c0.state & kPushed) != 0, (s & UISTATE_PUSHED) != 0);
        EXPECT_EQ((c0.state & kDisabled) == 0, btn->IsEnabled());
        EXPECT_STREQ(c0.image, btn->CurrentImage().c_str());
    }
}

TEST_F(ButtonInput, StateChangesRepaintOnlyTheButton) {
    const std::string rectA = RectText(a->GetPos());
    const std::string rectB = RectText(b->GetPos());
    ASSERT_FALSE(core.HasInvalidRect());

    core.OnMouseMove(20, 10);  // a turns hot
    EXPECT_EQ(rectA, RectText(core.TakeInvalidRect()));
    core.OnMouseMove(22, 11);  // no change
    EXPECT_FALSE(core.HasInvalidRect());
    core.OnMouseMove(40, 10);  // a is no longer hot; the label has no states
    EXPECT_EQ(rectA, RectText(core.TakeInvalidRect()));
    core.OnMouseMove(41, 10);
    EXPECT_FALSE(core.HasInvalidRect());

    core.OnMouseMove(55, 10);
    EXPECT_EQ(rectB, RectText(core.TakeInvalidRect()));
    core.OnButtonDown(55, 10, false);
    EXPECT_EQ(rectB, RectText(core.TakeInvalidRect()));
    core.OnButtonUp(55, 10);
    EXPECT_EQ(rectB, RectText(core.TakeInvalidRect()));
    EXPECT_EQ(1, recorder.Count(L"b", L"click"));

    core.SetFocus(a);
    EXPECT_EQ(rectA, RectText(core.TakeInvalidRect()));
    EXPECT_FALSE(core.IsUpdateNeeded()) << "a look change asked for a new placement";
}

// Two buttons side by side with a face for each state, each face one colour. The
// pointer going straight from one to the other changes both faces in one move: the
// area handed to the painter must cover both, or the first keeps its old face on
// screen (on a layered window nothing else repaints it).
TEST(ButtonRepaint, AMoveThatChangesTwoButtonsRepaintsBoth) {
    const std::string xml =
        "<Window><HorizontalLayout>"
        "<Button name=\"l\" width=\"20\" normalimage=\"ln\" hotimage=\"lh\" pushedimage=\"lp\"/>"
        "<Button name=\"r\" width=\"20\" normalimage=\"rn\" hotimage=\"rh\" pushedimage=\"rp\"/>"
        "<Control/></HorizontalLayout></Window>";
    const struct {
        const wchar_t* name;
        uint32_t colour;
    } faces[] = {{L"ln", 0xFF100000}, {L"lh", 0xFF200000}, {L"lp", 0xFF300000},
                 {L"rn", 0xFF000010}, {L"rh", 0xFF000020}, {L"rp", 0xFF000030}};
    CUiWindowCore core;
    CDialogBuilder builder;
    core.AttachRoot(builder.Create(reinterpret_cast<const uint8_t*>(xml.data()), xml.size(), &core));
    ASSERT_NE(core.GetRoot(), nullptr);
    for (const auto& f : faces) ASSERT_TRUE(core.AddImage(f.name, UiBitmap(20, 10, f.colour), false));
    core.SetClientSize(60, 10);
    ASSERT_TRUE(core.LayoutIfNeeded());
    UiBitmap screen(60, 10);
    core.Paint(screen, core.TakeInvalidRect());

    struct Step {
        const char* what;
        int x, y;
        int press;  // 0 move, 1 press, -1 release
        const char* repaint;
    };
    const Step steps[] = {
        {"onto l", 5, 5, 0, "0,0,20,10"},
        {"straight onto r", 25, 5, 0, "0,0,40,10"},
        {"straight back onto l", 19, 5, 0, "0,0,40,10"},
        {"off both", 45, 5, 0, "0,0,20,10"},
        {"onto r", 39, 9, 0, "20,0,40,10"},
        {"press r", 39, 9, 1, "20,0,40,10"},
        {"drag onto l while r holds the capture", 0, 0, 0, "0,0,40,10"},
        {"release over l", 0, 0, -1, "20,0,40,10"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.press > 0) core.OnButtonDown(s.x, s.y, false);
        else if (s.press < 0) core.OnButtonUp(s.x, s.y);
        else core.OnMouseMove(s.x, s.y);
        const UiRect dirty = core.TakeInvalidRect();
        EXPECT_EQ(s.repaint, RectText(dirty));
        // Only the dirty area is painted over the last frame, as the paint manager
        // does; the result must be what a whole new frame shows.
        core.Paint(screen, dirty);
        UiBitmap fresh(60, 10);
        core.Paint(fresh, UiRect{0, 0, 60, 10});
        int stale = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 60; ++x) stale += screen.At(x, y) != fresh.At(x, y);
        EXPECT_EQ(0, stale) << "pixels still showing an old face";
    }
}

}  // namespace
