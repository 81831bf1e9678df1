// Building windows from layout files. The shipped layouts are read from the skin
// package the build produced, exactly as the windows read them, and must hold what
// the windows rely on (the controls they look up, the sizes they take). The
// reader's rules for odd input (unknown elements and attributes, repeated
// attributes, fonts, encodings, broken files) are checked on tiny layouts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "skin/core/UiControls.h"
#include "skin/core/UiDialogBuilder.h"
#include "skin/core/UiWindowCore.h"
#include "skin/core/ZipPackage.h"
#include "resources/SkinNames.h"

namespace {

// ---- helpers ---------------------------------------------------------------------------

// The package built from resources/skin, opened once for the whole program.
struct ShippedPackage {
    std::vector<uint8_t> bytes;
    CZipPackage package;
    bool open = false;

    ShippedPackage() {
        std::ifstream in(ORVANTA_SKIN_PACKAGE, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        open = !bytes.empty() && package.Open(bytes.data(), bytes.size());
    }
    static const ShippedPackage& Get() {
        static const ShippedPackage instance;
        return instance;
    }
};

// A layout file as the windows read it from the package.
std::vector<uint8_t> ShippedLayout(const char* name) {
    const ShippedPackage& p = ShippedPackage::Get();
    std::vector<uint8_t> out;
    EXPECT_TRUE(p.open) << "cannot open " << ORVANTA_SKIN_PACKAGE;
    if (p.open) {
        EXPECT_TRUE(ReadLayoutEntry(p.package, name, out)) << name;
    }
    return out;
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Builds the layout into `core`, which then owns the tree. Null when the layout fails.
CControlUI* Build(CUiWindowCore& core, const std::vector<uint8_t>& bytes) {
    // An exact-size copy, so a read past the end shows up under the sanitizers.
    std::vector<uint8_t> copy(bytes);
    CDialogBuilder builder;
    CControlUI* root = builder.Create(copy.empty() ? nullptr : copy.data(), copy.size(), &core);
    core.AttachRoot(root);
    return root;
}

CControlUI* Build(CUiWindowCore& core, const std::string& text) {
    return Build(core, Bytes(text));
}

std::string RectText(const UiRect& r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
    return buf;
}

std::string SizeText(const UiSize& s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d,%d", s.cx, s.cy);
    return buf;
}

// Every field of a control that a layout attribute can reach, on one line; two
// controls read the same way exactly when their descriptions are equal.
std::wstring Describe(const CControlUI* c) {
    std::wostringstream s;
    s << c->GetClass() << L" name=[" << c->GetName() << L"] text=[" << c->GetText() << L"]" << L" xy=" << c->GetFixedX()
      << L',' << c->GetFixedY() << L" fixed=" << c->GetFixedWidth() << L',' << c->GetFixedHeight() << L" min="
      << c->GetMinWidth() << L',' << c->GetMinHeight() << L" max=" << c->GetMaxWidth() << L',' << c->GetMaxHeight()
      << L" float=" << c->IsFloat() << L" visible=" << c->IsVisible() << L" enabled=" << c->IsEnabled() << L" border="
      << c->GetBorderSize() << L'/' << c->GetBorderRect().left << L',' << c->GetBorderRect().top << L','
      << c->GetBorderRect().right << L',' << c->GetBorderRect().bottom << L" bk=[" << c->GetBkImage() << L"]";
    if (auto* label = dynamic_cast<const CLabelUI*>(c)) {
        s << std::hex << L" color=" << label->GetTextColor() << L" disabled=" << label->GetDisabledTextColor()
          << L" style=" << label->GetTextStyle() << std::dec << L" font=" << label->GetFont();
    }
    if (auto* button = dynamic_cast<const CButtonUI*>(c)) {
        s << L" normal=[" << button->GetNormalImage() << L"] hot=[" << button->GetHotImage() << L"] pushed=["
          << button->GetPushedImage() << L"] state=" << button->GetButtonState();
    }
    if (auto* ax = dynamic_cast<const CActiveXUI*>(c)) {
        s << L" clsid=[" << ax->GetClsidText() << L"] delay=" << ax->IsDelayCreate() << L" created=" << ax->IsCreated();
    }
    if (auto* web = dynamic_cast<const CWebBrowserUI*>(c)) {
        s << L" home=[" << web->GetHomePage() << L"] autonavi=" << web->IsAutoNavigation();
    }
    return s.str();
}

// The tree in depth-first document order, one control per line, indented by depth.
struct Visit {
    int depth;
    CControlUI* control;
};

void Walk(CControlUI* c, int depth, std::vector<Visit>& out) {
    out.push_back({depth, c});
    if (auto* box = dynamic_cast<CContainerUI*>(c)) {
        for (int i = 0; i < box->GetCount(); ++i) Walk(box->GetItemAt(i), depth + 1, out);
    }
}

std::vector<Visit> Walk(CControlUI* root) {
    std::vector<Visit> out;
    if (root) Walk(root, 0, out);
    return out;
}

std::wstring DescribeTree(CControlUI* root) {
    std::wstring out;
    for (const Visit& v : Walk(root))
        out += std::wstring(static_cast<size_t>(v.depth) * 2, L' ') + Describe(v.control) + L'\n';
    return out;
}

std::wstring DescribeSettings(const UiWindowSettings& s) {
    std::wostringstream o;
    o << L"size=" << s.initSize.cx << L',' << s.initSize.cy << L" sizebox=" << s.sizeBox.left << L',' << s.sizeBox.top
      << L',' << s.sizeBox.right << L',' << s.sizeBox.bottom << L" caption=" << s.caption.left << L',' << s.caption.top
      << L',' << s.caption.right << L',' << s.caption.bottom << L" round=" << s.roundCorner.cx << L','
      << s.roundCorner.cy << L" mininfo=" << s.minInfo.cx << L',' << s.minInfo.cy << L" bktrans=" << s.alphaBackground
      << L" default=" << s.defaultFont << std::hex << L" text=" << s.defaultTextColor << L" disabledtext="
      << s.defaultDisabledTextColor << std::dec;
    for (const UiFontSpec& f : s.fonts) {
        o << L" font[" << f.face << L' ' << f.size << L' ' << f.bold << f.italic << f.underline << L']';
    }
    return o.str();
}

// Builds both layouts and expects the same tree and the same window settings of
// each: the check for a change to a layout that must change nothing.
void ExpectSameLayout(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second) {
    CUiWindowCore firstCore, secondCore;
    CControlUI* firstRoot = Build(firstCore, first);
    CControlUI* secondRoot = Build(secondCore, second);
    ASSERT_NE(firstRoot, nullptr);
    ASSERT_NE(secondRoot, nullptr);
    EXPECT_EQ(DescribeTree(firstRoot), DescribeTree(secondRoot));
    EXPECT_EQ(DescribeSettings(firstCore.Settings()), DescribeSettings(secondCore.Settings()));
}

void ExpectSameLayout(const std::string& first, const std::string& second) {
    ExpectSameLayout(Bytes(first), Bytes(second));
}

// ---- the shipped layouts ---------------------------------------------------------------
// tools/make_artwork.py writes the layouts; what is checked here is what the code
// relies on in them, read from the package the build made: the controls the windows
// look up exist with the class they are cast to, the sizes the windows take from
// the header are the layouts' own, and the places the windows fill are there.

const wchar_t* const kYaHei = L"\u5fae\u8f6f\u96c5\u9ed1";  // 微软雅黑
const wchar_t* const kBrowserClsid = L"{8856F961-340A-11D0-A96B-00C04FD705A2}";

enum class Kind { Button, Label, Browser, Container };

const char* KindName(Kind k) {
    switch (k) {
    case Kind::Button:
        return "a button";
    case Kind::Label:
        return "a label";
    case Kind::Browser:
        return "a browser";
    case Kind::Container:
        return "a container";
    }
    return "?";
}

bool IsKind(CControlUI* c, Kind k) {
    switch (k) {
    case Kind::Button:
        return dynamic_cast<CButtonUI*>(c) != nullptr;
    case Kind::Label:
        return dynamic_cast<CLabelUI*>(c) != nullptr && dynamic_cast<CButtonUI*>(c) == nullptr;
    case Kind::Browser:
        return dynamic_cast<CWebBrowserUI*>(c) != nullptr;
    case Kind::Container:
        return dynamic_cast<CContainerUI*>(c) != nullptr;
    }
    return false;
}

struct LookedUp {
    const char* file;
    const wchar_t* name;
    Kind kind;
    bool visible;  // as the window finds it before it changes anything
};

// Every control the windows find by name, and what they cast it to.
const LookedUp kLookedUp[] = {
    // the login window places these two from the configuration and answers their clicks
    {"login.xml", kCtlMinButton, Kind::Button, true},
    {"login.xml", kCtlCloseButton, Kind::Button, true},
    // the login overlay and the game window each show their page in it
    {"loginWebWnd.xml", kCtlBrowser, Kind::Browser, true},
    {"playGameWindow.xml", kCtlBrowser, Kind::Browser, true},
    {"playGameWindow.xml", kCtlLogo, Kind::Container, true},
    {"playGameWindow.xml", kCtlTitle, Kind::Label, true},
    // of each pair one shows: the window is not maximized and the sound is on
    {"playGameWindow.xml", kCtlRestoreButton, Kind::Button, true},
    {"playGameWindow.xml", kCtlMaxButton, Kind::Button, false},
    {"playGameWindow.xml", kCtlMuteButton, Kind::Button, true},
    {"playGameWindow.xml", kCtlUnmuteButton, Kind::Button, false},
    {"playGameWindow.xml", kCtlReenterButton, Kind::Button, true},
    {"playGameWindow.xml", kCtlChargeButton, Kind::Button, true},
    {"playGameWindow.xml", kCtlHomeButton, Kind::Button, true},
    {"playGameWindow.xml", kCtlForumLinkButton, Kind::Button, true},
    {"playGameWindow.xml", kCtlServiceButton, Kind::Button, true},
    {"playGameWindow.xml", kCtlSettingsButton, Kind::Button, true},
    {"playGameWindow.xml", kCtlHideButton, Kind::Button, true},
    {"playGameWindow.xml", kCtlMinButton, Kind::Button, true},
    {"playGameWindow.xml", kCtlCloseButton, Kind::Button, true},
    // the settings popup holds three of its lines down while they are on
    {"setWnd.xml", kCtlFullScreenItem, Kind::Button, true},
    {"setWnd.xml", kCtlAutoStartItem, Kind::Button, true},
    {"setWnd.xml", kCtlClearCacheItem, Kind::Button, true},
    {"setWnd.xml", kCtlMuteWhenHiddenItem, Kind::Button, true},
    {"setWnd.xml", kCtlBossKeyLabel, Kind::Label, true},
    {"setWnd.xml", kCtlBossKeyState, Kind::Label, true},
    {"netError.xml", kCtlCoverTitle, Kind::Label, true},
    {"netError.xml", kCtlCoverReason, Kind::Label, true},
    {"netError.xml", kCtlRetryButton, Kind::Button, true},
};

TEST(ShippedLayouts, EveryControlTheWindowsLookUpIsThereWithItsClass) {
    for (const LookedUp& c : kLookedUp) {
        SCOPED_TRACE(testing::Message() << c.file << " " << testing::PrintToString(std::wstring(c.name)));
        CUiWindowCore core;
        ASSERT_NE(Build(core, ShippedLayout(c.file)), nullptr);
        CControlUI* control = core.FindControl(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(IsKind(control, c.kind)) << "should be " << KindName(c.kind);
        EXPECT_EQ(c.visible, control->IsVisible());
    }
}

// A toolbar, a popup line or the cover's button that the windows do not know would
// do nothing when clicked: every button of a layout is one the code names.
TEST(ShippedLayouts, EveryButtonIsOneTheCodeLooksUp) {
    for (const char* file : {"login.xml", "playGameWindow.xml", "setWnd.xml", "netError.xml"}) {
        SCOPED_TRACE(file);
        CUiWindowCore core;
        CControlUI* root = Build(core, ShippedLayout(file));
        ASSERT_NE(root, nullptr);
        int buttons = 0;
        for (const Visit& v : Walk(root)) {
            if (!dynamic_cast<CButtonUI*>(v.control)) continue;
            ++buttons;
            bool known = false;
            for (const LookedUp& c : kLookedUp)
                known |= (std::strcmp(c.file, file) == 0 && v.control->GetName() == c.name);
            EXPECT_TRUE(known) << testing::PrintToString(std::wstring(v.control->GetName()));
        }
        EXPECT_GT(buttons, 0);
    }
}

// The swapped pairs share one slot: the one that shows takes the other's place.
TEST(ShippedLayouts, SwappedButtonsShareTheirSlot) {
    CUiWindowCore core;
    ASSERT_NE(Build(core, ShippedLayout("playGameWindow.xml")), nullptr);
    const std::pair<const wchar_t*, const wchar_t*> pairs[] = {{kCtlRestoreButton, kCtlMaxButton},
                                                               {kCtlMuteButton, kCtlUnmuteButton}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(p.first)));
        CControlUI* a = core.FindControl(p.first);
        CControlUI* b = core.FindControl(p.second);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->GetParent(), b->GetParent());
        EXPECT_EQ(a->GetFixedWidth(), b->GetFixedWidth());
        EXPECT_EQ(a->GetFixedHeight(), b->GetFixedHeight());
    }
}

// The sizes the windows and tests take from resources/SkinNames.h are the layouts'.
TEST(ShippedLayouts, TheNamedSizesAreTheLayouts) {
    struct Case {
        const char* file;
        UiSize named;
        UiSize minInfo;  // 0,0: the layout sets none
    };
    const Case cases[] = {
        // the popup is exactly its size: its layout gives both, and its root fills it
        {"setWnd.xml", {kPopupWidth, kPopupHeight}, {kPopupWidth, kPopupHeight}},
        {"playGameWindow.xml", {kGameLayoutWidth, kGameLayoutHeight}, {0, 0}},
        // the cover lies over the login page's area
        {"netError.xml", {kCoverWidth, kCoverHeight}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CUiWindowCore core;
        CControlUI* root = Build(core, ShippedLayout(c.file));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(c.named, core.Settings().initSize);
        EXPECT_EQ(c.minInfo, core.Settings().minInfo);
    }
    EXPECT_EQ(kCoverWidth, kLoginPageRect[2] - kLoginPageRect[0]);
    EXPECT_EQ(kCoverHeight, kLoginPageRect[3] - kLoginPageRect[1]);

    CUiWindowCore popup;
    CControlUI* root = Build(popup, ShippedLayout("setWnd.xml"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(kPopupWidth, root->GetFixedWidth());
    EXPECT_EQ(kPopupHeight, root->GetFixedHeight());
}

// What the windows do with a layout's window settings: the login window is drawn with
// its alpha and placed by the configuration; the game window and the popup are
// resized by their frames and dragged by their title strips.
TEST(ShippedLayouts, WindowSettingsTheWindowsRelyOn) {
    struct Case {
        const char* file;
        bool alpha;
        bool sizeBox;
        int captionHeight;
    };
    const Case cases[] = {
        {"login.xml", true, false, 0},   {"loginWebWnd.xml", false, false, 0}, {"playGameWindow.xml", false, true, 98},
        {"setWnd.xml", false, true, 30}, {"netError.xml", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CUiWindowCore core;
        ASSERT_NE(Build(core, ShippedLayout(c.file)), nullptr);
        const UiWindowSettings& s = core.Settings();
        EXPECT_EQ(c.alpha, s.alphaBackground);
        EXPECT_EQ(c.sizeBox, s.sizeBox.left > 0 && s.sizeBox.top > 0 && s.sizeBox.right > 0 && s.sizeBox.bottom > 0);
        EXPECT_EQ(c.captionHeight, s.caption.bottom);
    }
}

// The login window moves its two buttons to the configuration's rectangles: they
// float, so placing the layout leaves them where they are put.
TEST(ShippedLayouts, TheLoginWindowsButtonsFloat) {
    CUiWindowCore core;
    ASSERT_NE(Build(core, ShippedLayout("login.xml")), nullptr);
    for (const wchar_t* name : {kCtlMinButton, kCtlCloseButton}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        CControlUI* button = core.FindControl(name);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->IsFloat());
    }
}

// A browser is made when its window is placed, not while the layout is read; the
// login overlay's names a harmless page until the overlay gives it the login page.
TEST(ShippedLayouts, BrowsersWaitForTheirWindow) {
    struct Case {
        const char* file;
        const wchar_t* home;
    };
    for (const Case& c : {Case{"loginWebWnd.xml", L"about:blank"}, Case{"playGameWindow.xml", L""}}) {
        SCOPED_TRACE(c.file);
        CUiWindowCore core;
        ASSERT_NE(Build(core, ShippedLayout(c.file)), nullptr);
        auto* browser = dynamic_cast<CWebBrowserUI*>(core.FindControl(kCtlBrowser));
        ASSERT_NE(browser, nullptr);
        EXPECT_STREQ(kBrowserClsid, browser->GetClsidText().c_str());
        EXPECT_TRUE(browser->IsDelayCreate());
        EXPECT_FALSE(browser->IsCreated());
        EXPECT_STREQ(c.home, browser->GetHomePage().c_str());
    }
}

// Every picture a layout names is in the package, so no face is drawn empty.
TEST(ShippedLayouts, EveryPictureALayoutNamesIsPacked) {
    const ShippedPackage& p = ShippedPackage::Get();
    ASSERT_TRUE(p.open);
    for (const char* file : {"login.xml", "loginWebWnd.xml", "playGameWindow.xml", "setWnd.xml", "netError.xml"}) {
        SCOPED_TRACE(file);
        CUiWindowCore core;
        CControlUI* root = Build(core, ShippedLayout(file));
        ASSERT_NE(root, nullptr);
        for (const Visit& v : Walk(root)) {
            std::vector<CDuiString> images = {v.control->GetBkImage()};
            if (auto* b = dynamic_cast<CButtonUI*>(v.control)) {
                images.insert(images.end(), {b->GetNormalImage(), b->GetHotImage(), b->GetPushedImage()});
            }
            for (const CDuiString& image : images) {
                if (image.empty()) continue;
                const std::wstring text(image.c_str());
                const size_t from = text.find(L"file='");
                ASSERT_NE(from, std::wstring::npos) << testing::PrintToString(text);
                const size_t end = text.find(L'\'', from + 6);
                ASSERT_NE(end, std::wstring::npos);
                const std::string picture(text.begin() + static_cast<std::ptrdiff_t>(from + 6),
                                          text.begin() + static_cast<std::ptrdiff_t>(end));
                std::vector<uint8_t> bytes;
                EXPECT_TRUE(ReadLayoutEntry(p.package, picture.c_str(), bytes) && !bytes.empty()) << picture;
            }
        }
    }
}

TEST(ShippedLayouts, CommentedOutControlsAreNotThere) {
    struct Case {
        const char* file;
        const wchar_t* name;
    };
    const Case cases[] = {
        {"login.xml", kCtlOfficialButton},         {"login.xml", kCtlForumButton},
        {"login.xml", kCtlSupportButton},          {"login.xml", kCtlRechargeButton},
        {"playGameWindow.xml", kCtlRefreshButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " " << testing::PrintToString(std::wstring(c.name)));
        CUiWindowCore core;
        ASSERT_NE(Build(core, ShippedLayout(c.file)), nullptr);
        EXPECT_EQ(nullptr, core.FindControl(c.name));
    }
}

// ---- encodings -------------------------------------------------------------------------

const std::string kBom = "\xEF\xBB\xBF";

bool HasBom(const std::vector<uint8_t>& b) {
    return b.size() >= 3 && std::string(b.begin(), b.begin() + 3) == kBom;
}

bool IsAscii(const std::vector<uint8_t>& b) {
    for (uint8_t c : b)
        if (c >= 0x80) return false;
    return true;
}

TEST(LayoutEncoding, ShippedFilesCoverBomNoBomAndAscii) {
    const std::vector<uint8_t> login = ShippedLayout("login.xml");
    const std::vector<uint8_t> web = ShippedLayout("loginWebWnd.xml");
    const std::vector<uint8_t> play = ShippedLayout("playGameWindow.xml");
    const std::vector<uint8_t> set = ShippedLayout("setWnd.xml");
    EXPECT_TRUE(HasBom(login));
    EXPECT_TRUE(HasBom(play));
    EXPECT_FALSE(HasBom(web));
    EXPECT_TRUE(IsAscii(web));
    EXPECT_FALSE(HasBom(set));
    EXPECT_FALSE(IsAscii(set)) << "setWnd.xml should carry its font name in UTF-8";
}

TEST(LayoutEncoding, WithAndWithoutByteOrderMarkReadTheSame) {
    for (const char* file : {"login.xml", "loginWebWnd.xml", "playGameWindow.xml", "setWnd.xml"}) {
        SCOPED_TRACE(file);
        std::vector<uint8_t> shipped = ShippedLayout(file);
        std::vector<uint8_t> bare = shipped;
        if (HasBom(bare)) bare.erase(bare.begin(), bare.begin() + 3);
        std::vector<uint8_t> marked = Bytes(kBom);
        marked.insert(marked.end(), bare.begin(), bare.end());

        {
            SCOPED_TRACE("without a mark");
            ExpectSameLayout(shipped, bare);
        }
        {
            SCOPED_TRACE("with a mark");
            ExpectSameLayout(shipped, marked);
        }
    }
}

// Text outside the root element is ignored, as text between elements is.
TEST(LayoutEncoding, StrayTextAroundTheRootChangesNothing) {
    for (const char* file : {"login.xml", "loginWebWnd.xml", "playGameWindow.xml", "setWnd.xml"}) {
        SCOPED_TRACE(file);
        const std::vector<uint8_t> shipped = ShippedLayout(file);
        std::vector<uint8_t> stray = shipped;
        const size_t body = HasBom(stray) ? 3 : 0;
        const std::string before = "x ", after = "\r\n}";
        stray.insert(stray.begin() + static_cast<std::ptrdiff_t>(body), before.begin(), before.end());
        stray.insert(stray.end(), after.begin(), after.end());
        ExpectSameLayout(shipped, stray);
    }
}

TEST(LayoutEncoding, NonAsciiValuesDecodeAsUtf8WithOrWithoutMark) {
    // 微软雅黑 as a font and 刷新 as text, in UTF-8.
    const std::string body =
        "<?xml version=\"1.0\" encoding=\"gbk\"?>\r\n"
        "<Window><Font name=\"\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91\"/>"
        "<Label name=\"l\" text=\"\xE5\x88\xB7\xE6\x96\xB0\"/></Window>";
    for (const std::string& text : {body, kBom + body}) {
        SCOPED_TRACE(text.size());
        CUiWindowCore core;
        CControlUI* root = Build(core, text);
        ASSERT_NE(root, nullptr);
        EXPECT_STREQ(L"\u5237\u65b0", root->GetText().c_str());
        ASSERT_EQ(1u, core.Settings().fonts.size());
        EXPECT_STREQ(kYaHei, core.Settings().fonts[0].face.c_str());
    }
}

// ---- the reader's rules ----------------------------------------------------------------

TEST(LayoutReader, UnknownElementIsSkippedWithEverythingInside) {
    CUiWindowCore core;
    CControlUI* root = Build(core,
                             "<Window>"
                             "<button name=\"before\"/>"
                             "<VerticalLayout name=\"root\">"
                             "<button name=\"lower\"><Button name=\"inside\"/><Label name=\"inside2\"/></button>"
                             "<Button name=\"kept\" width=\"7\"/>"
                             "<Bogus><VerticalLayout name=\"deep\"><Button name=\"deeper\"/></VerticalLayout></Bogus>"
                             "<Label name=\"last\"/>"
                             "</VerticalLayout></Window>");
    ASSERT_NE(root, nullptr);
    // The lower-case element before it is no control, so the layout is the tree.
    EXPECT_STREQ(L"root", root->GetName().c_str());
    auto* box = dynamic_cast<CContainerUI*>(root);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(2, box->GetCount());
    EXPECT_STREQ(L"kept", box->GetItemAt(0)->GetName().c_str());
    EXPECT_EQ(7, box->GetItemAt(0)->GetFixedWidth());
    EXPECT_STREQ(L"last", box->GetItemAt(1)->GetName().c_str());
    for (const wchar_t* gone : {L"before", L"lower", L"inside", L"inside2", L"deep", L"deeper"}) {
        EXPECT_EQ(nullptr, core.FindControl(gone)) << testing::PrintToString(std::wstring(gone));
    }
}

TEST(LayoutReader, ResourceElementsArePassedOverAtAnyDepth) {
    CUiWindowCore core;
    CControlUI* root = Build(core,
                             "<Window><VerticalLayout><Font name=\"inner\" size=\"30\"/>"
                             "<Image name=\"x\"/><Default name=\"y\" value=\"z\"/><Button name=\"b\"/>"
                             "</VerticalLayout></Window>");
    ASSERT_NE(root, nullptr);
    auto* box = dynamic_cast<CContainerUI*>(root);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(1, box->GetCount());
    EXPECT_STREQ(L"b", box->GetItemAt(0)->GetName().c_str());
    // Only fonts directly under the root element join the window's list.
    EXPECT_TRUE(core.Settings().fonts.empty());
}

TEST(LayoutReader, AttributesNoClassKnowsAreIgnored) {
    // Each element is built plain and then with extra attributes that its class
    // chain does not know (wrong element, wrong letter case, made-up names). The two
    // must read exactly the same.
    struct Case {
        const char* element;
        const char* plain;
        const char* extra;
    };
    const Case cases[] = {
        {"VerticalLayout", "name=\"v\" height=\"5\"",
         "textcolor=\"#FF112233\" disabledtextcolor=\"#FF445566\" align=\"right bottom\" font=\"0\" "
         "normalimage=\"file='a.png'\" hotimage=\"h\" pushedimage=\"p\" "
         "clsid=\"{00000000-0000-0000-0000-000000000000}\" "
         "homepage=\"http://x/\" autonavi=\"true\" delaycreate=\"false\""},
        {"HorizontalLayout", "width=\"9\"", "textcolor=\"#FF010203\" align=\"left\""},
        {"Container", "name=\"c\"", "normalimage=\"n\" textcolor=\"#FF010203\""},
        {"Label", "name=\"l\" textcolor=\"#FF0A0B0C\"",
         "normalimage=\"n\" hotimage=\"h\" pushedimage=\"p\" homepage=\"x\" autonavi=\"true\" delaycreate=\"false\""},
        {"Button", "name=\"b\" width=\"20\"",
         "foo=\"1\" Width=\"30\" NAME=\"zz\" normalImage=\"x\" TextColor=\"#FF010101\" opacity=\"true\" "
         "transparency=\"0\" homepage=\"x\" clsid=\"{00000000-0000-0000-0000-000000000000}\""},
        {"WebBrowser", "name=\"w\" autonavi=\"true\"",
         "textcolor=\"#FF010101\" align=\"left\" normalimage=\"n\" Homepage=\"http://x/\" font=\"1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        std::string plain = std::string("<Window><") + c.element + " " + c.plain + "/></Window>";
        std::string extra = std::string("<Window><") + c.element + " " + c.plain + " " + c.extra + "/></Window>";
        ExpectSameLayout(plain, extra);
    }
}

TEST(LayoutReader, LaterAttributeOverridesEarlier) {
    CUiWindowCore core;
    CControlUI* root = Build(core,
                             "<Window><Button name=\"a\" name=\"b\" width=\"5\" width=\"7\" height=\"3\" height=\"9\" "
                             "normalimage=\"x\" normalimage=\"y\" textcolor=\"#FF010203\" textcolor=\"#FF040506\" "
                             "visible=\"false\" visible=\"true\" float=\"true\" float=\"false\" text=\"one\" "
                             "text=\"two\" maxwidth=\"4\" maxwidth=\"40\"/></Window>");
    ASSERT_NE(root, nullptr);
    auto* b = dynamic_cast<CButtonUI*>(root);
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(L"b", b->GetName().c_str());
    EXPECT_EQ(b, core.FindControl(L"b"));
    EXPECT_EQ(nullptr, core.FindControl(L"a")) << "the first name was not forgotten";
    EXPECT_EQ(7, b->GetFixedWidth());
    EXPECT_EQ(9, b->GetFixedHeight());
    EXPECT_STREQ(L"y", b->GetNormalImage().c_str());
    EXPECT_EQ(0xFF040506u, b->GetTextColor());
    EXPECT_TRUE(b->IsVisible());
    EXPECT_FALSE(b->IsFloat());
    EXPECT_STREQ(L"two", b->GetText().c_str());
    EXPECT_EQ(40, b->GetMaxWidth());
}

TEST(LayoutReader, PosAndSizeAttributesApplyInFileOrder) {
    struct Case {
        const char* attrs;
        int x, y, w, h;
    };
    const Case cases[] = {
        {"pos=\"1,2,11,22\"", 1, 2, 10, 20},
        {"pos=\"1,2,11,22\" width=\"30\"", 1, 2, 30, 20},
        {"width=\"30\" pos=\"1,2,11,22\"", 1, 2, 10, 20},
        {"pos=\"-30,-13,-10,-5\"", -10, -5, 20, 8},                    // negative left/top: right/bottom is the offset
        {"width=\"6\" height=\"4\" pos=\"10,10,5,5\"", 10, 10, 6, 4},  // negative size leaves the old one
        {"width=\"6\" width=\"-3\"", 0, 0, 6, 0},                      // negative width ignored
        {"width=\"6\" width=\"0\"", 0, 0, 0, 0},                       // 0: no longer fixed
        // Missing numbers read as 0: a size that comes out negative is ignored.
        {"pos=\"5,6\"", 5, 6, 0, 0},
        {"pos=\"\"", 0, 0, 0, 0},
        // Sizes from numbers at the ends of the int range saturate instead of wrapping
        // (the first found by fuzzing: "-2147483648-1" reads as -2147483648,1,0,0).
        {"pos=\"-2147483648-1\"", 0, 1, INT32_MAX, 0},
        {"pos=\"-2147483648,-2147483648,2147483647,2147483647\"", INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {"width=\"6\" pos=\"2147483647,0,-2147483648,9\"", INT32_MAX, 0, 6, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        CUiWindowCore core;
        CControlUI* root = Build(core, std::string("<Window><Label ") + c.attrs + "/></Window>");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(c.x, root->GetFixedX());
        EXPECT_EQ(c.y, root->GetFixedY());
        EXPECT_EQ(c.w, root->GetFixedWidth());
        EXPECT_EQ(c.h, root->GetFixedHeight());
    }
}

TEST(LayoutReader, BoundsAndBorderAttributes) {
    struct Case {
        const char* attrs;
        int maxW, maxH, minW, minH;
        int border;
        UiRect borderRect;
    };
    const Case cases[] = {
        {"", 9999, 9999, 0, 0, 0, {0, 0, 0, 0}},
        {"maxwidth=\"28\" maxheight=\"26\" minwidth=\"3\" minheight=\"4\"", 28, 26, 3, 4, 0, {0, 0, 0, 0}},
        {"maxwidth=\"28\" maxwidth=\"-5\" minheight=\"4\" minheight=\"-1\"", 28, 9999, 0, 4, 0, {0, 0, 0, 0}},
        {"maxwidth=\"0\"", 0, 9999, 0, 0, 0, {0, 0, 0, 0}},
        {"bordersize=\"3\"", 9999, 9999, 0, 0, 3, {0, 0, 0, 0}},
        {"bordersize=\"1,2,3,4\"", 9999, 9999, 0, 0, 0, {1, 2, 3, 4}},
        {"bordersize=\"5\" bordersize=\"1,2,3,4\"", 9999, 9999, 0, 0, 5, {1, 2, 3, 4}},
        {"bordersize=\"1,2,3,4\" bordersize=\"2\"", 9999, 9999, 0, 0, 2, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        CUiWindowCore core;
        CControlUI* root = Build(core, std::string("<Window><VerticalLayout ") + c.attrs + "/></Window>");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(c.maxW, root->GetMaxWidth());
        EXPECT_EQ(c.maxH, root->GetMaxHeight());
        EXPECT_EQ(c.minW, root->GetMinWidth());
        EXPECT_EQ(c.minH, root->GetMinHeight());
        EXPECT_EQ(c.border, root->GetBorderSize());
        EXPECT_EQ(RectText(c.borderRect), RectText(root->GetBorderRect()));
    }
}

TEST(LayoutReader, OnlyTheFirst64AttributesCount) {
    for (int filler : {63, 64}) {
        SCOPED_TRACE(filler);
        std::string xml = "<Window><Label";
        for (int i = 0; i < filler; ++i) xml += " x" + std::to_string(i) + "=\"1\"";
        xml += " width=\"5\"/></Window>";
        CUiWindowCore core;
        CControlUI* root = Build(core, xml);
        ASSERT_NE(root, nullptr);
        // width is attribute number 64 or 65.
        EXPECT_EQ(filler < 64 ? 5 : 0, root->GetFixedWidth());
    }
}

TEST(LayoutReader, AlignWordsSetTheTextStyle) {
    const unsigned kLabel = UI_DT_VCENTER;
    const unsigned kButton = UI_DT_SINGLELINE | UI_DT_VCENTER | UI_DT_CENTER;
    struct Case {
        const char* element;
        const char* align;  // null: no align attribute
        unsigned style;
    };
    const Case cases[] = {
        {"Label", nullptr, kLabel},
        {"Button", nullptr, kButton},
        {"Button", "center", kButton},
        {"Label", "center", UI_DT_VCENTER | UI_DT_CENTER},
        {"Label", "left", 0},
        {"Button", "right", UI_DT_RIGHT},
        {"Label", "top", UI_DT_SINGLELINE},
        {"Label", "bottom", UI_DT_BOTTOM | UI_DT_SINGLELINE},
        {"Label", "vcenter", UI_DT_VCENTER | UI_DT_SINGLELINE | UI_DT_CENTER},
        // "vcenter" also counts as "center", and the words apply in their fixed order
        // whatever the value's order: "right" comes before "vcenter" and keeps its bit.
        {"Label", "right vcenter", UI_DT_RIGHT | UI_DT_CENTER | UI_DT_VCENTER | UI_DT_SINGLELINE},
        {"Button", "vcenter right", UI_DT_RIGHT | UI_DT_CENTER | UI_DT_VCENTER | UI_DT_SINGLELINE},
        {"Label", "vcenter left", UI_DT_VCENTER | UI_DT_SINGLELINE | UI_DT_CENTER},
        {"Button", "right bottom", UI_DT_RIGHT | UI_DT_BOTTOM | UI_DT_SINGLELINE},
        {"Label", "Center", kLabel},  // the words are matched in lower case only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.element << " align=" << (c.align ? c.align : "(none)"));
        std::string xml = std::string("<Window><") + c.element;
        if (c.align) xml += std::string(" align=\"") + c.align + "\"";
        xml += "/></Window>";
        CUiWindowCore core;
        auto* label = dynamic_cast<CLabelUI*>(Build(core, xml));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(c.style, label->GetTextStyle());
    }
}

// What a label or button hands the text renderer: its rectangle, text, colour and
// style flags (a label adds one-line drawing, a button does not).
TEST(ControlText, DrawnWithTheControlsColourAndStyle) {
    class RecordingText : public IUiTextRenderer {
    public:
        int GetFontHeight(int) override { return 12; }
        void DrawText(UiBitmap&, const UiRect&, const UiRect&, const CDuiString& text, uint32_t rgb, int,
                      unsigned style) override {
            drawn.push_back({text, rgb, style});
        }
        struct Drawn {
            CDuiString text;
            uint32_t rgb;
            unsigned style;
        };
        std::vector<Drawn> drawn;
    };
    const unsigned kOneLine = UI_DT_SINGLELINE, kNoPrefix = UI_DT_NOPREFIX;
    struct Case {
        const char* element;
        const char* attributes;
        uint32_t rgb;
        unsigned style;
    };
    const Case cases[] = {
        {"Label", "", 0x000000, UI_DT_VCENTER | kOneLine | kNoPrefix},
        {"Label", "align=\"left\" textcolor=\"#00FFFBF0\"", 0xFFFBF0, kOneLine | kNoPrefix},
        {"Button", "", 0x000000, UI_DT_SINGLELINE | UI_DT_VCENTER | UI_DT_CENTER | kNoPrefix},
        {"Button", "align=\"left\"", 0x000000, kNoPrefix},  // "left" took the one-line flag away
        {"Button", "align=\"right bottom\" textcolor=\"#80102030\"", 0x102030,
         UI_DT_RIGHT | UI_DT_BOTTOM | UI_DT_SINGLELINE | kNoPrefix},
        {"Button", "enabled=\"false\" disabledtextcolor=\"#FF405060\"", 0x405060,
         UI_DT_SINGLELINE | UI_DT_VCENTER | UI_DT_CENTER | kNoPrefix},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.attributes);
        const std::string xml =
            std::string("<Window><") + c.element + " text=\"a&amp;b\" " + c.attributes + "/></Window>";
        CUiWindowCore core;
        RecordingText text;
        core.SetTextRenderer(&text);
        ASSERT_NE(Build(core, xml), nullptr);
        core.SetClientSize(40, 20);
        UiBitmap frame(40, 20);
        core.Paint(frame, UiRect{0, 0, 40, 20});
        ASSERT_EQ(text.drawn.size(), 1u);
        EXPECT_EQ(text.drawn[0].text, L"a&b");
        EXPECT_EQ(text.drawn[0].rgb, c.rgb);
        EXPECT_EQ(text.drawn[0].style, c.style) << std::hex << text.drawn[0].style;
    }
}

TEST(LayoutReader, WebBrowserAttributes) {
    struct Case {
        const char* attrs;
        const wchar_t* clsid;
        bool autonavi;
        bool delay;
        const wchar_t* home;
    };
    const Case cases[] = {
        {"", kBrowserClsid, false, true, L""},
        {"autonavi=\"true\" homepage=\"http://example.test/a?b=1&amp;c=2\"", kBrowserClsid, true, true,
         L"http://example.test/a?b=1&c=2"},
        {"clsid=\"Shell.Explorer.2\" autonavi=\"True\"", L"Shell.Explorer.2", false, true, L""},
        {"delaycreate=\"no\"", kBrowserClsid, false, false, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        CUiWindowCore core;
        auto* web =
            dynamic_cast<CWebBrowserUI*>(Build(core, std::string("<Window><WebBrowser ") + c.attrs + "/></Window>"));
        ASSERT_NE(web, nullptr);
        EXPECT_STREQ(c.clsid, web->GetClsidText().c_str());
        EXPECT_EQ(c.autonavi, web->IsAutoNavigation());
        EXPECT_EQ(c.delay, web->IsDelayCreate());
        EXPECT_STREQ(c.home, web->GetHomePage().c_str());
        // The portable core hosts nothing, so nothing may claim to be created.
        EXPECT_FALSE(web->IsCreated());
    }
    // Only the first 99 characters of a class id count.
    CUiWindowCore core;
    std::string longId(150, 'x');
    auto* web = dynamic_cast<CWebBrowserUI*>(Build(core, "<Window><WebBrowser clsid=\"" + longId + "\"/></Window>"));
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(std::wstring(99, L'x'), std::wstring(web->GetClsidText()));
}

TEST(LayoutReader, OpacityAndTransparencyChangeNothing) {
    const std::vector<uint8_t> shipped = ShippedLayout("setWnd.xml");
    std::string with(shipped.begin(), shipped.end());
    const std::string attrs = " opacity=\"true\" transparency=\"0\"";
    const size_t at = with.find(attrs);
    ASSERT_NE(std::string::npos, at) << "setWnd.xml no longer carries the two attributes";
    std::string without = with;
    without.erase(at, attrs.size());

    ExpectSameLayout(with, without);
}

TEST(LayoutReader, WindowAttributesOnlyOnAWindowRoot) {
    struct Case {
        const char* xml;
        UiSize size;
        UiRect caption;
        bool bktrans;
    };
    const Case cases[] = {
        {"<Window size=\"58,54\" caption=\"0,0,0,30\" bktrans=\"true\"><Label/></Window>",
         {58, 54},
         {0, 0, 0, 30},
         true},
        {"<Window size=\"5x6\" caption=\"1;2;3;4\" bktrans=\"TRUE\"><Label/></Window>", {5, 6}, {1, 2, 3, 4}, false},
        {"<Dialog size=\"58,54\" caption=\"0,0,0,30\" bktrans=\"true\"><Label/></Dialog>", {0, 0}, {0, 0, 0, 0}, false},
        {"<Window size=\"1,1\" size=\"7,8\"><Label/></Window>", {7, 8}, {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        CUiWindowCore core;
        ASSERT_NE(Build(core, c.xml), nullptr);
        EXPECT_EQ(SizeText(c.size), SizeText(core.Settings().initSize));
        EXPECT_EQ(RectText(c.caption), RectText(core.Settings().caption));
        EXPECT_EQ(c.bktrans, core.Settings().alphaBackground);
    }
}

TEST(LayoutReader, FirstControlUnderTheRootIsTheTree) {
    CUiWindowCore core;
    CControlUI* root = Build(core,
                             "<Window><Font name=\"f\"/><Label name=\"first\"/>"
                             "<Button name=\"second\"/></Window>");
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(L"first", root->GetName().c_str());
    EXPECT_EQ(root, core.FindControl(L"first"));
    EXPECT_EQ(nullptr, core.FindControl(L"second"));
}

TEST(LayoutReader, LayoutWithoutAControlFails) {
    const char* cases[] = {
        "<Window/>",
        "<Window size=\"637,523\"></Window>",
        "<Window><Font name=\"a\" default=\"true\"/></Window>",
        "<Window><Image name=\"a\"/><Default name=\"b\" value=\"c\"/></Window>",
        "<Window><button name=\"x\"/><verticallayout/></Window>",
        "<Window><!-- <Button name=\"x\"/> --></Window>",
    };
    for (const char* xml : cases) {
        SCOPED_TRACE(xml);
        CUiWindowCore core;
        CDialogBuilder builder;
        const std::vector<uint8_t> bytes = Bytes(xml);
        EXPECT_EQ(nullptr, builder.Create(bytes.data(), bytes.size(), &core));
        EXPECT_FALSE(builder.GetError().empty());
    }
}

TEST(LayoutReader, EmptyOrMalformedTextFails) {
    const std::string cases[] = {
        "",
        "   \r\n\t",
        kBom,
        "garbage",
        "text </Window> text",
        "<?xml version=\"1.0\"?>",
        "<Window>",
        "<Window><VerticalLayout></Window>",
        "<Window><Button name='x'/></Window>",            // single-quoted value
        "<Window><Button name=\"x\"></button></Window>",  // end tag must match exactly
        "<Window><Button name=\"x/></Window>",            // unterminated value
        "<Window><Button name/></Window>",
        "<Window><VerticalLayout/></Window",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        CUiWindowCore core;
        EXPECT_EQ(nullptr, Build(core, text));
    }
    // The same reader does accept the well-formed neighbour of those cases.
    CUiWindowCore core;
    EXPECT_NE(nullptr, Build(core, "<Window><Button name=\"x\"></Button></Window>"));
    // And a null buffer is a clean failure.
    CDialogBuilder builder;
    EXPECT_EQ(nullptr, builder.Create(nullptr, 0, &core));
}

// A platform factory standing in for the Win32 half's: its own class (here a
// label) for "WebBrowser", nothing for any other name.
CControlUI* LabelForWebBrowser(const wchar_t* name) {
    return std::wcscmp(name, L"WebBrowser") == 0 ? new CLabelUI : nullptr;
}

// A window's callback: a label for "Custom"; it notes every name it is asked for.
class CustomCallback : public IDialogBuilderCallback {
public:
    CControlUI* CreateControl(const wchar_t* name) override {
        asked.push_back(name);
        return std::wcscmp(name, L"Custom") == 0 ? new CLabelUI : nullptr;
    }
    std::vector<std::wstring> asked;
};

TEST(LayoutReader, PlatformClassesFirstThenTheKitsThenTheWindowsCallback) {
    const std::vector<uint8_t> bytes = Bytes(
        "<Window><VerticalLayout><WebBrowser name=\"web\"/><Button name=\"ok\"/><Custom name=\"c\"/>"
        "<Unknown name=\"u\"/></VerticalLayout></Window>");
    CUiWindowCore core;
    CustomCallback callback;
    CDialogBuilder builder(&LabelForWebBrowser);
    core.AttachRoot(builder.Create(bytes.data(), bytes.size(), &core, &callback));
    ASSERT_NE(nullptr, core.GetRoot());
    EXPECT_EQ(nullptr, dynamic_cast<CWebBrowserUI*>(core.FindControl(L"web")));
    EXPECT_NE(nullptr, dynamic_cast<CLabelUI*>(core.FindControl(L"web"))) << "the platform's class";
    EXPECT_NE(nullptr, dynamic_cast<CButtonUI*>(core.FindControl(L"ok"))) << "the kit's class";
    EXPECT_NE(nullptr, dynamic_cast<CLabelUI*>(core.FindControl(L"c"))) << "the callback's class";
    EXPECT_EQ(nullptr, core.FindControl(L"u"));
    EXPECT_EQ((std::vector<std::wstring>{L"Custom", L"Unknown"}), callback.asked)
        << "the callback hears only the names nobody else makes";

    // The factory belongs to that builder: another one makes the kit's browser.
    CUiWindowCore plain;
    CDialogBuilder kitOnly;
    plain.AttachRoot(kitOnly.Create(bytes.data(), bytes.size(), &plain));
    EXPECT_NE(nullptr, dynamic_cast<CWebBrowserUI*>(plain.FindControl(L"web")));
    EXPECT_EQ(nullptr, plain.FindControl(L"c"));
}

TEST(LayoutFonts, FontElements) {
    struct Font {
        const wchar_t* face;
        int size;
        bool bold, italic, underline;
    };
    struct Case {
        const char* fonts;
        std::vector<Font> expected;
        int defaultFont;
    };
    const std::string longName(40, 'n');
    const Case cases[] = {
        {"<Font size=\"15\" bold=\"true\" default=\"true\"/>", {}, -1},  // no name: nothing
        {"<Font name=\"A\"/>", {{L"A", 12, false, false, false}}, -1},   // size 12 when absent
        {"<Font name=\"A\" size=\"20\" bold=\"true\" italic=\"true\" underline=\"true\"/>",
         {{L"A", 20, true, true, true}},
         -1},
        {"<Font name=\"A\" bold=\"True\" italic=\"1\" underline=\"yes\"/>", {{L"A", 12, false, false, false}}, -1},
        {"<Font name=\"A\" default=\"true\"/>", {{L"A", 12, false, false, false}}, 0},
        {"<Font name=\"A\" default=\"TRUE\"/><Font name=\"B\" default=\"1\"/>",
         {{L"A", 12, false, false, false}, {L"B", 12, false, false, false}},
         -1},
        // A nameless font takes no number, so B is font 1.
        {"<Font name=\"A\"/><Font size=\"9\" default=\"true\"/><Font name=\"B\" size=\"14\" default=\"true\"/>",
         {{L"A", 12, false, false, false}, {L"B", 14, false, false, false}},
         1},
        {"<Font name=\"A\" default=\"true\"/><Font name=\"B\" default=\"true\"/>",
         {{L"A", 12, false, false, false}, {L"B", 12, false, false, false}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fonts);
        CUiWindowCore core;
        ASSERT_NE(nullptr, Build(core, std::string("<Window>") + c.fonts + "<VerticalLayout/></Window>"));
        const UiWindowSettings& s = core.Settings();
        EXPECT_EQ(c.defaultFont, s.defaultFont);
        ASSERT_EQ(c.expected.size(), s.fonts.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "font " << i);
            EXPECT_STREQ(c.expected[i].face, s.fonts[i].face.c_str());
            EXPECT_EQ(c.expected[i].size, s.fonts[i].size);
            EXPECT_EQ(c.expected[i].bold, s.fonts[i].bold);
            EXPECT_EQ(c.expected[i].italic, s.fonts[i].italic);
            EXPECT_EQ(c.expected[i].underline, s.fonts[i].underline);
        }
    }
    // Face names keep at most 31 characters.
    CUiWindowCore core;
    ASSERT_NE(nullptr, Build(core, "<Window><Font name=\"" + longName + "\"/><Label/></Window>"));
    ASSERT_EQ(1u, core.Settings().fonts.size());
    EXPECT_EQ(std::wstring(31, L'n'), std::wstring(core.Settings().fonts[0].face));
}

}  // namespace
