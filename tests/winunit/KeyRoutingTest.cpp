// Which of the kit's windows sees a key before it is dispatched: the window it is
// aimed at when that is one of ours; for a page hosted inside our windows, the
// page's own keys first (by the window hosting it), then the first of our windows,
// in creation order, above the page. Checked on plain windows standing in for the
// login window, an owned popup and a hosted page.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "skin/win/MessageLoop.h"
#include "skin/win/PaintManager.h"

namespace {

std::vector<std::wstring> g_seen;  // "<who> <key>" in the order they saw it

std::wstring KeyName(WPARAM vk) {
    switch (vk) {
    case VK_TAB:
        return L"Tab";
    case VK_ESCAPE:
        return L"Escape";
    case VK_RETURN:
        return L"Return";
    case VK_F8:
        return L"F8";
    default:
        return L"key" + std::to_wstring(vk);
    }
}

// A pre-message filter (what a skinned window registers) that records and never takes.
class RecordingFilter : public IMessageFilterUI {
public:
    explicit RecordingFilter(const wchar_t* who) : who_(who) {}
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM, bool& bHandled) override {
        if (uMsg == WM_KEYDOWN) g_seen.push_back(who_ + L" filter " + KeyName(wParam));
        bHandled = false;
        return 0;
    }

private:
    std::wstring who_;
};

// A hosted object's key hook (what a web browser control registers).
class RecordingAccelerator : public ITranslateAccelerator {
public:
    explicit RecordingAccelerator(const wchar_t* who) : who_(who) {}
    bool TranslateAccelerator(MSG* msg) override {
        if (msg->message == WM_KEYDOWN) g_seen.push_back(who_ + L" page keys " + KeyName(msg->wParam));
        return takes;
    }
    bool takes = false;

private:
    std::wstring who_;
};

// Every window here: what reaches it through dispatching.
LRESULT CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KEYDOWN) g_seen.push_back(L"dispatched " + KeyName(wParam));
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND MakeWindow(const wchar_t* cls, DWORD style, HWND parentOrOwner) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = PageProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = cls;
    RegisterClassW(&wc);  // an earlier test may have registered it
    return CreateWindowExW(0, cls, cls, style, 0, 0, 200, 100, parentOrOwner, nullptr, wc.hInstance, nullptr);
}

class KeyRouting : public testing::Test {
protected:
    void SetUp() override {
        g_seen.clear();
        // Made in this order: "login" first, then its owned "overlay", which hosts a
        // page two windows deep.
        login_ = MakeWindow(L"OrvantaRoutingLogin", WS_POPUP | WS_VISIBLE, nullptr);
        overlay_ = MakeWindow(L"OrvantaRoutingOverlay", WS_POPUP | WS_VISIBLE, login_);
        pageOuter_ = MakeWindow(L"OrvantaRoutingPage", WS_CHILD | WS_VISIBLE, overlay_);
        pageInner_ = MakeWindow(L"OrvantaRoutingPage", WS_CHILD | WS_VISIBLE, pageOuter_);
        ASSERT_TRUE(login_ && overlay_ && pageOuter_ && pageInner_);
        loginPm_ = std::make_unique<CPaintManagerUI>();
        overlayPm_ = std::make_unique<CPaintManagerUI>();
        loginPm_->Init(login_);
        overlayPm_->Init(overlay_);
        loginPm_->AddPreMessageFilter(&loginFilter_);
        overlayPm_->AddPreMessageFilter(&overlayFilter_);
        overlayPm_->AddTranslateAccelerator(&overlayPage_);
    }
    void TearDown() override {
        overlayPm_.reset();
        loginPm_.reset();
        for (HWND w : {pageInner_, pageOuter_, overlay_, login_})
            if (w) DestroyWindow(w);
    }

    // What the message loop does with a key aimed at `target`.
    std::vector<std::wstring> Press(HWND target, WPARAM vk) {
        g_seen.clear();
        MSG msg = {};
        msg.hwnd = target;
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        msg.lParam = 1;
        if (!CPaintManagerUI::TranslateMessage(&msg)) DispatchMessageW(&msg);
        return g_seen;
    }

    HWND login_ = nullptr, overlay_ = nullptr, pageOuter_ = nullptr, pageInner_ = nullptr;
    std::unique_ptr<CPaintManagerUI> loginPm_, overlayPm_;
    RecordingFilter loginFilter_{L"login"}, overlayFilter_{L"overlay"};
    RecordingAccelerator overlayPage_{L"overlay"};
};

TEST_F(KeyRouting, EachKeyGoesWhereItBelongs) {
    using Seen = std::vector<std::wstring>;
    struct Case {
        const char* what;
        HWND target;
        WPARAM key;
        Seen seen;
    };
    const Case cases[] = {
        // Aimed at one of our windows: that window's own manager, even when it is
        // owned by one made earlier.
        {"Escape on the overlay itself", overlay_, VK_ESCAPE, {L"overlay filter Escape", L"dispatched Escape"}},
        {"Return on the login window", login_, VK_RETURN, {L"login filter Return", L"dispatched Return"}},
        // Aimed at the page: its own keys first, then the first window made above it,
        // and then, nobody having taken it, the page itself.
        {"Tab in the page", pageInner_, VK_TAB, {L"overlay page keys Tab", L"login filter Tab", L"dispatched Tab"}},
        {"Escape in the page",
         pageOuter_,
         VK_ESCAPE,
         {L"overlay page keys Escape", L"login filter Escape", L"dispatched Escape"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Press(c.target, c.key), c.seen);
    }
    EXPECT_EQ(UiKeyManagerFor(pageInner_), loginPm_.get());
    EXPECT_EQ(UiKeyManagerFor(overlay_), overlayPm_.get());
}

TEST_F(KeyRouting, APageKeyTheHostedObjectTakesGoesNoFurther) {
    overlayPage_.takes = true;
    EXPECT_EQ(Press(pageInner_, VK_TAB), std::vector<std::wstring>{L"overlay page keys Tab"});
}

TEST_F(KeyRouting, WindowsThatAreNotOursAreLeftAlone) {
    HWND stranger = MakeWindow(L"OrvantaRoutingStranger", WS_POPUP | WS_VISIBLE, nullptr);
    ASSERT_NE(stranger, nullptr);
    EXPECT_EQ(UiKeyManagerFor(stranger), nullptr);
    EXPECT_EQ(Press(stranger, VK_ESCAPE), std::vector<std::wstring>{L"dispatched Escape"});
    // A box owned by one of our windows but not ours (the exit question, a page's
    // alert): a key on its buttons is the box's, not the window's under it; F8 there
    // must not switch the game behind the box.
    HWND box = MakeWindow(L"OrvantaRoutingBox", WS_POPUP | WS_VISIBLE, login_);
    ASSERT_NE(box, nullptr);
    HWND boxButton = MakeWindow(L"OrvantaRoutingBoxButton", WS_CHILD | WS_VISIBLE, box);
    ASSERT_NE(boxButton, nullptr);
    ASSERT_EQ(GetParent(box), login_) << "owned, as a message box is";
    EXPECT_EQ(UiKeyManagerFor(boxButton), nullptr);
    EXPECT_EQ(Press(boxButton, VK_F8), std::vector<std::wstring>{L"dispatched F8"});
    DestroyWindow(box);
    // Not a key: only the window's own manager sees it, never one above.
    g_seen.clear();
    MSG move = {pageInner_, WM_MOUSEMOVE, 0, 0, 0, {}};
    EXPECT_FALSE(CPaintManagerUI::TranslateMessage(&move));
    EXPECT_TRUE(g_seen.empty());
    DestroyWindow(stranger);
}

}  // namespace
