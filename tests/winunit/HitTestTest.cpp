// Hit testing of frameless skinned windows: which sizing band a point falls in, and
// which controls under the caption area drag the window.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "skin/core/UiControls.h"
#include "skin/win/WindowImplBase.h"

namespace {

const char* HitName(LRESULT code) {
    switch (code) {
    case HTNOWHERE: return "HTNOWHERE";
    case HTLEFT: return "HTLEFT";
    case HTRIGHT: return "HTRIGHT";
    case HTTOP: return "HTTOP";
    case HTTOPLEFT: return "HTTOPLEFT";
    case HTTOPRIGHT: return "HTTOPRIGHT";
    case HTBOTTOM: return "HTBOTTOM";
    case HTBOTTOMLEFT: return "HTBOTTOMLEFT";
    case HTBOTTOMRIGHT: return "HTBOTTOMRIGHT";
    default: return "other";
    }
}

TEST(HitTestSizeBox, BandsOfTheSettingsPopup) {
    // The settings popup: sizebox "4,4,6,6" on a 58 x 54 client area. The comparisons
    // are strict, so the bands are 4 pixels at the left and top and 5 at the right
    // and bottom.
    const UiRect box{4, 4, 6, 6};
    struct Case {
        int x, y;
        LRESULT expected;
    };
    const Case cases[] = {
        {2, 20, HTLEFT},        {0, 20, HTLEFT},         {3, 20, HTLEFT},       {4, 20, HTNOWHERE},
        {53, 20, HTRIGHT},      {57, 20, HTRIGHT},       {52, 20, HTNOWHERE},   {29, 20, HTNOWHERE},
        {2, 2, HTTOPLEFT},      {0, 0, HTTOPLEFT},       {3, 3, HTTOPLEFT},     {20, 3, HTTOP},
        {20, 0, HTTOP},         {20, 4, HTNOWHERE},      {53, 2, HTTOPRIGHT},   {52, 2, HTTOP},
        {4, 2, HTTOP},          {2, 49, HTBOTTOMLEFT},   {2, 53, HTBOTTOMLEFT}, {20, 49, HTBOTTOM},
        {20, 53, HTBOTTOM},     {20, 48, HTNOWHERE},     {53, 49, HTBOTTOMRIGHT}, {57, 53, HTBOTTOMRIGHT},
        {52, 49, HTBOTTOM},     {2, 48, HTLEFT},         {53, 48, HTRIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_STREQ(HitName(c.expected), HitName(SizeBoxHitTest(c.x, c.y, 58, 54, box)));
    }
}

TEST(HitTestSizeBox, NoBandsMeansNowhere) {
    const UiRect none{0, 0, 0, 0};
    for (POINT p : {POINT{0, 0}, POINT{57, 53}, POINT{29, 0}, POINT{0, 27}}) {
        SCOPED_TRACE(testing::Message() << "(" << p.x << ", " << p.y << ")");
        // x > W - 0 and y > H - 0 never hold inside the window.
        EXPECT_STREQ("HTNOWHERE", HitName(SizeBoxHitTest(p.x, p.y, 58, 54, none)));
    }
}

TEST(HitTestCaption, OnlyTheButtonKeepsTheMouse) {
    struct Case {
        const wchar_t* cls;
        bool drags;
    };
    const Case cases[] = {
        {L"ButtonUI", false},   {L"buttonui", false},        {L"BUTTONUI", false},
        {L"LabelUI", true},     {L"VerticalLayoutUI", true}, {L"HorizontalLayoutUI", true},
        {L"ContainerUI", true}, {L"WebBrowserUI", true},     {L"ButtonUIx", true},
        {L"Button", true},
        // Names of no control of the kit drag like any other.
        {L"OptionUI", true},    {L"TextUI", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.cls)));
        EXPECT_EQ(c.drags, IsCaptionDragClass(c.cls));
    }
    EXPECT_FALSE(IsCaptionDragClass(nullptr)) << "no control under the point: no drag";
}

// The names above are the ones the kit's controls give: the button keeps the mouse,
// every other control drags.
TEST(HitTestCaption, TheKitsControlsByTheirOwnClassNames) {
    CControlUI control;
    CContainerUI container;
    CVerticalLayoutUI vertical;
    CHorizontalLayoutUI horizontal;
    CLabelUI label;
    CActiveXUI hosted;
    CButtonUI button;
    const CControlUI* const dragging[] = {&control, &container, &vertical, &horizontal, &label, &hosted};
    for (const CControlUI* c : dragging) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c->GetClass())));
        EXPECT_TRUE(IsCaptionDragClass(c->GetClass()));
    }
    EXPECT_FALSE(IsCaptionDragClass(button.GetClass()));
}

}  // namespace
