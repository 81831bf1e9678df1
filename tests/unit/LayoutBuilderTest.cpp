// Building windows from layout files. The four layouts are read from the skin
// package the build produced, exactly as the windows read them, and must come out
// as the control trees and window settings the windows are designed around. The
// reader's rules for odd input (unknown elements and attributes, repeated
// attributes, fonts, encodings, broken files) are checked on tiny layouts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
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

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Builds the layout into `core`, which then owns the tree. Null when the layout fails.
CControlUI* Build(CUiWindowCore& core, const std::vector<uint8_t>& bytes) {
    // An exact-size copy, so a read past the end shows up under the sanitizers.
    std::vector<uint8_t> copy(bytes);
    CDialogBuilder builder;
    CControlUI* root = builder.Create(copy.empty() ? nullptr : copy.data(), copy.size(), &core);
    core.AttachRoot(root);
    return root;
}

CControlUI* Build(CUiWindowCore& core, const std::string& text) { return Build(core, Bytes(text)); }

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
    s << c->GetClass() << L" name=[" << c->GetName() << L"] text=[" << c->GetText() << L"]"
      << L" xy=" << c->GetFixedX() << L',' << c->GetFixedY() << L" fixed=" << c->GetFixedWidth() << L','
      << c->GetFixedHeight() << L" min=" << c->GetMinWidth() << L',' << c->GetMinHeight()
      << L" max=" << c->GetMaxWidth() << L',' << c->GetMaxHeight() << L" float=" << c->IsFloat()
      << L" visible=" << c->IsVisible() << L" enabled=" << c->IsEnabled() << L" border=" << c->GetBorderSize()
      << L'/' << c->GetBorderRect().left << L',' << c->GetBorderRect().top << L',' << c->GetBorderRect().right
      << L',' << c->GetBorderRect().bottom << L" bk=[" << c->GetBkImage() << L"]";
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
    for (const Visit& v : Walk(root)) out += std::wstring(static_cast<size_t>(v.depth) * 2, L' ') + Describe(v.control) + L'\n';
    return out;
}

std::wstring DescribeSettings(const UiWindowSettings& s) {
    std::wostringstream o;
    o << L"size=" << s.initSize.cx << L',' << s.initSize.cy << L" sizebox=" << s.sizeBox.left << L','
      << s.sizeBox.top << L',' << s.sizeBox.right << L',' << s.sizeBox.bottom << L" caption=" << s.caption.left
      << L',' << s.caption.top << L',' << s.caption.right << L',' << s.caption.bottom << L" round="
      << s.roundCorner.cx << L',' << s.roundCorner.cy << L" mininfo=" << s.minInfo.cx << L',' << s.minInfo.cy
      << L" bktrans=" << s.alphaBackground << L" default=" << s.defaultFont << std::hex << L" text="
      << s.defaultTextColor << L" disabledtext=" << s.defaultDisabledTextColor << std::dec;
    for (const UiFontSpec& f : s.fonts) {
        o << L" font[" << f.face << L' ' << f.size << L' ' << f.bold << f.italic << f.underline << L']';
    }
    return o.str();
}

// ---- the shipped layouts ---------------------------------------------------------------

const wchar_t* const kCt = L"ContainerUI";
const wchar_t* const kVL = L"VerticalLayoutUI";
const wchar_t* const kHL = L"HorizontalLayoutUI";
const wchar_t* const kLb = L"LabelUI";
const wchar_t* const kBt = L"ButtonUI";
const wchar_t* const kWb = L"WebBrowserUI";

enum : unsigned { kFloat = 1, kHidden = 2 };

// One control of an expected tree, depth 0 being the tree's root.
struct Row {
    int depth;
    const wchar_t* cls;
    const wchar_t* name;
    int width;   // fixed width, 0 = not fixed
    int height;  // fixed height
    unsigned flags = 0;
    const wchar_t* bkimage = L"";
    int maxWidth = 9999;
    int maxHeight = 9999;
    const wchar_t* text = L"";
};

// Text colours, style and images of the labels and buttons.
struct TextRow {
    const wchar_t* name;
    uint32_t textColor;
    uint32_t disabledTextColor;
    unsigned style;
    std::wstring normal, hot, pushed;  // buttons only
};

// A strip button of face width w: its three faces side by side in one picture.
TextRow Strip(const wchar_t* name, const wchar_t* file, int w) {
    auto face = [&](int from) {
        wchar_t buf[128];
        std::swprintf(buf, 128, L"file='%ls' source='%d,0,%d,18'", file, from, from + w);
        return std::wstring(buf);
    };
    return {name, 0xFF000000u, 0xFFA7A6AAu, UI_DT_SINGLELINE | UI_DT_VCENTER | UI_DT_CENTER,
            face(0), face(w), face(2 * w)};
}

TextRow Plain(const wchar_t* name, const wchar_t* n, const wchar_t* h, const wchar_t* p) {
    auto file = [](const wchar_t* f) { return std::wstring(L"file='") + f + L"'"; };
    return {name, 0xFF000000u, 0xFFA7A6AAu, UI_DT_SINGLELINE | UI_DT_VCENTER | UI_DT_CENTER,
            file(n), file(h), file(p)};
}

struct WebRow {
    const wchar_t* name;
    const wchar_t* clsid;
    bool autonavi;
    bool delaycreate;
    const wchar_t* homepage;
};

struct FontRow {
    const wchar_t* face;
    int size;
    bool bold, italic, underline;
};

struct ShippedLayoutCase {
    const char* file;
    std::vector<Row> tree;
    std::vector<TextRow> texts;
    std::vector<WebRow> browsers;
    // Window settings.
    UiSize size;
    UiRect sizebox;
    UiRect caption;
    UiSize roundcorner;
    UiSize mininfo;
    bool bktrans;
    std::vector<FontRow> fonts;
    int defaultFont;
};

const wchar_t* const kSongTi = L"\u65b0\u5b8b\u4f53";    // 新宋体
const wchar_t* const kYaHei = L"\u5fae\u8f6f\u96c5\u9ed1";  // 微软雅黑
const wchar_t* const kBrowserClsid = L"{8856F961-340A-11D0-A96B-00C04FD705A2}";

std::vector<ShippedLayoutCase> ShippedCases() {
    std::vector<ShippedLayoutCase> cases;

    cases.push_back({"login.xml",
                     {
                         {0, kCt, L"", 0, 0},
                         {1, kVL, L"", 0, 0, 0, L"file='loginBg.png'  mask='0xffff00ff'"},
                         {2, kBt, L"minbtn", 0, 0, kFloat, L"", 28, 26},
                         {2, kBt, L"closebtn", 0, 0, kFloat, L"", 28, 26},
                     },
                     {
                         Plain(L"minbtn", L"minimize_n.png", L"minimize_h.png", L"minimize_p.png"),
                         Plain(L"closebtn", L"close_n.png", L"close_h.png", L"close_p.png"),
                     },
                     {},
                     {0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0}, {0, 0}, true,
                     {{kSongTi, 15, true, false, false}},
                     -1});

    cases.push_back({"loginWebWnd.xml",
                     {
                         {0, kVL, L"", 0, 0},
                         {1, kWb, L"WebBrowser", 0, 0},
                     },
                     {},
                     // The shipped file names a harmless page; the overlay replaces it.
                     {{L"WebBrowser", kBrowserClsid, true, true, L"about:blank"}},
                     {637, 523}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0}, {0, 0}, false,
                     {},
                     -1});

    cases.push_back({"playGameWindow.xml",
                     {
                         {0, kCt, L"", 0, 0},
                         {1, kVL, L"", 0, 0, 0, L"file='PlayGameBg.png' corner='10,32,10,10' mask='0xffff00ff'"},
                         {2, kHL, L"", 0, 32},  // title row
                         {3, kHL, L"", 330, 0},
                         {4, kVL, L"", 10, 0},
                         {4, kVL, L"", 16, 0},
                         {5, kVL, L"", 0, 9},
                         {5, kVL, L"logo", 16, 16},
                         {4, kVL, L"", 4, 0},
                         {4, kLb, L"titelLabel", 0, 0},
                         {3, kHL, L"", 0, 0},  // flexible gap
                         {3, kVL, L"", 18, 0},  // the sound
                         {4, kHL, L"", 0, 0},
                         {4, kHL, L"", 18, 18},
                         {5, kBt, L"mutebtn", 18, 18},
                         {5, kBt, L"unmutebtn", 18, 18, kHidden},
                         {4, kHL, L"", 0, 0},
                         {3, kHL, L"", 3, 0},
                         {3, kVL, L"", 243, 0},
                         {4, kHL, L"", 0, 0},
                         {4, kHL, L"", 243, 18},
                         {5, kBt, L"reenterbtn", 38, 18},
                         {5, kHL, L"", 0, 0},
                         {5, kBt, L"chargebtn", 38, 18},
                         {5, kHL, L"", 0, 0},
                         {5, kBt, L"guanfangbtn", 38, 18},
                         {5, kHL, L"", 0, 0},
                         {5, kBt, L"luntanbtn", 38, 18},
                         {5, kHL, L"", 0, 0},
                         {5, kBt, L"kefubtn", 38, 18},
                         {5, kHL, L"", 0, 0},
                         {5, kBt, L"setbtn", 38, 18},
                         {4, kHL, L"", 0, 0},
                         {3, kHL, L"", 15, 0},
                         {3, kVL, L"", 81, 0},
                         {4, kHL, L"", 0, 0},
                         {4, kHL, L"", 81, 18},
                         {5, kBt, L"hidebtn", 18, 18},
                         {5, kHL, L"", 0, 0},
                         {5, kBt, L"minbtn", 18, 18},
                         {5, kHL, L"", 0, 0},
                         {5, kBt, L"restorebtn", 18, 18},
                         {5, kBt, L"maxbtn", 18, 18, kHidden},
                         {5, kHL, L"", 0, 0},
                         {5, kBt, L"closebtn", 18, 18},
                         {4, kHL, L"", 0, 0},
                         {3, kHL, L"", 10, 0},
                         {2, kHL, L"", 0, 0},  // browser row
                         {3, kVL, L"", 2, 0},
                         {3, kWb, L"WebBrowser", 0, 0},
                         {3, kVL, L"", 2, 0},
                         {2, kVL, L"", 0, 2},
                     },
                     {
                         {L"titelLabel", 0x00FFFBF0u, 0xFFA7A6AAu, UI_DT_VCENTER, L"", L"", L""},
                         Strip(L"mutebtn", L"shengyin.png", 18),
                         Strip(L"unmutebtn", L"jingyin.png", 18),
                         Strip(L"reenterbtn", L"shuaxin.png", 38),
                         Strip(L"chargebtn", L"chongzhi.png", 38),
                         Strip(L"guanfangbtn", L"guanwang.png", 38),
                         Strip(L"luntanbtn", L"luntan.png", 38),
                         Strip(L"kefubtn", L"kefu.png", 38),
                         Strip(L"setbtn", L"shezhi.png", 38),
                         Strip(L"hidebtn", L"traybtn.png", 18),
                         Strip(L"minbtn", L"minibtn.png", 18),
                         Strip(L"restorebtn", L"maxbtn.png", 18),
                         Strip(L"maxbtn", L"maxbtn.png", 18),
                         Strip(L"closebtn", L"closebtn.png", 18),
                     },
                     {{L"WebBrowser", kBrowserClsid, true, true, L""}},
                     {637, 523}, {4, 4, 6, 6}, {0, 0, 0, 98}, {5, 5}, {0, 0}, false,
                     {{kSongTi, 15, true, false, false}},
                     -1});

    cases.push_back({"setWnd.xml",
                     {
                         {0, kVL, L"", 58, 108, 0, L"file='bg.bmp' corner='4,4,2,2' mask='0xffffffff'"},
                         {1, kBt, L"quanping", 58, 18},
                         {1, kBt, L"kaijiqidong", 58, 18},
                         {1, kBt, L"qinglihuancun", 58, 18},
                         {1, kBt, L"yincangjingyin", 58, 18},
                         {1, kLb, L"laobanjian", 0, 18, 0, L"", 9999, 9999, L"\u8001\u677F\u952E"},  // 老板键
                         {1, kLb, L"laobanjianzhuangtai", 0, 18},
                     },
                     {
                         Strip(L"quanping", L"quanping.png", 58),
                         Strip(L"kaijiqidong", L"kaijiqidong.png", 58),
                         Strip(L"qinglihuancun", L"qinglihuancun.png", 58),
                         Strip(L"yincangjingyin", L"yincangjingyin.png", 58),
                         {L"laobanjian", 0xFF1D3F6Eu, 0, UI_DT_VCENTER | UI_DT_CENTER, L"", L"", L""},
                         {L"laobanjianzhuangtai", 0xFF1D3F6Eu, 0, UI_DT_VCENTER | UI_DT_CENTER, L"", L"", L""},
                     },
                     {},
                     {58, 108}, {4, 4, 6, 6}, {0, 0, 0, 30}, {4, 4}, {58, 108}, false,
                     {{kYaHei, 12, false, false, false}, {kYaHei, 12, true, false, false}},
                     0});
    return cases;
}

std::wstring Shape(const std::vector<Row>& rows) {
    std::wstring out;
    for (const Row& r : rows) out += std::to_wstring(r.depth) + L' ' + r.cls + L" [" + r.name + L"]\n";
    return out;
}

std::wstring Shape(const std::vector<Visit>& visits) {
    std::wstring out;
    for (const Visit& v : visits)
        out += std::to_wstring(v.depth) + L' ' + v.control->GetClass() + L" [" + v.control->GetName() + L"]\n";
    return out;
}

TEST(ShippedLayouts, BuildExactlyTheDesignedTrees) {
    for (const ShippedLayoutCase& c : ShippedCases()) {
        SCOPED_TRACE(c.file);
        CUiWindowCore core;
        CControlUI* root = Build(core, ShippedLayout(c.file));
        ASSERT_NE(root, nullptr);

        const std::vector<Visit> visits = Walk(root);
        // Classes, names and nesting first, as one readable block.
        ASSERT_EQ(Shape(c.tree), Shape(visits));

        for (size_t i = 0; i < visits.size(); ++i) {
            const Row& want = c.tree[i];
            const CControlUI* got = visits[i].control;
            SCOPED_TRACE(testing::Message() << "row " << i << " " << testing::PrintToString(std::wstring(want.cls))
                                            << " " << testing::PrintToString(std::wstring(want.name)));
            EXPECT_EQ(want.width, got->GetFixedWidth());
            EXPECT_EQ(want.height, got->GetFixedHeight());
            EXPECT_EQ((want.flags & kFloat) != 0, got->IsFloat());
            EXPECT_EQ((want.flags & kHidden) == 0, got->IsVisible());
            EXPECT_STREQ(want.bkimage, got->GetBkImage().c_str());
            EXPECT_EQ(want.maxWidth, got->GetMaxWidth());
            EXPECT_EQ(want.maxHeight, got->GetMaxHeight());
            // What no shipped layout sets keeps its default.
            EXPECT_EQ(0, got->GetFixedX());
            EXPECT_EQ(0, got->GetFixedY());
            EXPECT_EQ(0, got->GetMinWidth());
            EXPECT_EQ(0, got->GetMinHeight());
            EXPECT_TRUE(got->IsEnabled());
            EXPECT_STREQ(want.text, got->GetText().c_str());
            EXPECT_EQ(0, got->GetBorderSize());
            EXPECT_EQ("0,0,0,0", RectText(got->GetBorderRect()));

            // Labels and buttons must each have a row of text properties, and nothing else may.
            const TextRow* text = nullptr;
            for (const TextRow& t : c.texts)
                if (got->GetName() == t.name) text = &t;
            auto* label = dynamic_cast<const CLabelUI*>(got);
            EXPECT_EQ(label != nullptr, text != nullptr);
            if (label && text) {
                EXPECT_EQ(text->textColor, label->GetTextColor());
                EXPECT_EQ(text->disabledTextColor, label->GetDisabledTextColor());
                EXPECT_EQ(text->style, label->GetTextStyle());
                EXPECT_EQ(-1, label->GetFont());
            }
            auto* button = dynamic_cast<const CButtonUI*>(got);
            if (button && text) {
                EXPECT_EQ(text->normal, std::wstring(button->GetNormalImage()));
                EXPECT_EQ(text->hot, std::wstring(button->GetHotImage()));
                EXPECT_EQ(text->pushed, std::wstring(button->GetPushedImage()));
                EXPECT_EQ(0u, button->GetButtonState());
            }

            const WebRow* web = nullptr;
            for (const WebRow& w : c.browsers)
                if (got->GetName() == w.name) web = &w;
            auto* browser = dynamic_cast<const CWebBrowserUI*>(got);
            EXPECT_EQ(browser != nullptr, web != nullptr);
            if (browser && web) {
                EXPECT_STREQ(web->clsid, browser->GetClsidText().c_str());
                EXPECT_EQ(web->autonavi, browser->IsAutoNavigation());
                EXPECT_EQ(web->delaycreate, browser->IsDelayCreate());
                EXPECT_STREQ(web->homepage, browser->GetHomePage().c_str());
                EXPECT_FALSE(browser->IsCreated()) << "created while the layout was read";
            }
        }

        // Every named control is found under its name, and is that very control.
        for (const Visit& v : visits) {
            if (v.control->GetName().empty()) continue;
            EXPECT_EQ(v.control, core.FindControl(v.control->GetName().c_str())) << Describe(v.control).c_str();
        }
    }
}

TEST(ShippedLayouts, StripButtonFacesAreTheSourceRectanglesAsWritten) {
    // Two buttons spelled out in full, so the table's generator cannot hide a slip.
    CUiWindowCore core;
    ASSERT_NE(Build(core, ShippedLayout("playGameWindow.xml")), nullptr);
    struct Case {
        const wchar_t* name;
        const wchar_t* normal;
        const wchar_t* hot;
        const wchar_t* pushed;
    };
    const Case cases[] = {
        {L"reenterbtn", L"file='shuaxin.png' source='0,0,38,18'", L"file='shuaxin.png' source='38,0,76,18'",
         L"file='shuaxin.png' source='76,0,114,18'"},
        {L"hidebtn", L"file='traybtn.png' source='0,0,18,18'", L"file='traybtn.png' source='18,0,36,18'",
         L"file='traybtn.png' source='36,0,54,18'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        auto* b = dynamic_cast<CButtonUI*>(core.FindControl(c.name));
        ASSERT_NE(b, nullptr);
        EXPECT_STREQ(c.normal, b->GetNormalImage().c_str());
        EXPECT_STREQ(c.hot, b->GetHotImage().c_str());
        EXPECT_STREQ(c.pushed, b->GetPushedImage().c_str());
    }
}

TEST(ShippedLayouts, WindowSettingsAndFonts) {
    for (const ShippedLayoutCase& c : ShippedCases()) {
        SCOPED_TRACE(c.file);
        CUiWindowCore core;
        ASSERT_NE(Build(core, ShippedLayout(c.file)), nullptr);
        const UiWindowSettings& s = core.Settings();
        EXPECT_EQ(SizeText(c.size), SizeText(s.initSize));
        EXPECT_EQ(RectText(c.sizebox), RectText(s.sizeBox));
        EXPECT_EQ(RectText(c.caption), RectText(s.caption));
        EXPECT_EQ(SizeText(c.roundcorner), SizeText(s.roundCorner));
        EXPECT_EQ(SizeText(c.mininfo), SizeText(s.minInfo));
        EXPECT_EQ(c.bktrans, s.alphaBackground);
        EXPECT_EQ(c.defaultFont, s.defaultFont);
        // No layout here sets the default text colours.
        EXPECT_EQ(0xFF000000u, s.defaultTextColor);
        EXPECT_EQ(0xFFA7A6AAu, s.defaultDisabledTextColor);
        ASSERT_EQ(c.fonts.size(), s.fonts.size());
        for (size_t i = 0; i < c.fonts.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "font " << i);
            EXPECT_STREQ(c.fonts[i].face, s.fonts[i].face.c_str());
            EXPECT_EQ(c.fonts[i].size, s.fonts[i].size);
            EXPECT_EQ(c.fonts[i].bold, s.fonts[i].bold);
            EXPECT_EQ(c.fonts[i].italic, s.fonts[i].italic);
            EXPECT_EQ(c.fonts[i].underline, s.fonts[i].underline);
        }
    }
}

TEST(ShippedLayouts, CommentedOutControlsAreNotThere) {
    struct Case {
        const char* file;
        const wchar_t* name;
    };
    const Case cases[] = {
        {"login.xml", L"officialbtn"}, {"login.xml", L"forumbtn"},      {"login.xml", L"supportbtn"},
        {"login.xml", L"rechargebtn"}, {"playGameWindow.xml", L"refreshbtn"},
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

bool HasBom(const std::vector<uint8_t>& b) { return b.size() >= 3 && std::string(b.begin(), b.begin() + 3) == kBom; }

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

        std::wstring trees[3], settings[3];
        const std::vector<uint8_t>* variants[3] = {&shipped, &bare, &marked};
        for (int i = 0; i < 3; ++i) {
            CUiWindowCore core;
            CControlUI* root = Build(core, *variants[i]);
            ASSERT_NE(root, nullptr) << "variant " << i;
            trees[i] = DescribeTree(root);
            settings[i] = DescribeSettings(core.Settings());
        }
        EXPECT_EQ(trees[0], trees[1]);
        EXPECT_EQ(trees[0], trees[2]);
        EXPECT_EQ(settings[0], settings[1]);
        EXPECT_EQ(settings[0], settings[2]);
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
        CUiWindowCore shippedCore, strayCore;
        CControlUI* shippedRoot = Build(shippedCore, shipped);
        CControlUI* strayRoot = Build(strayCore, stray);
        ASSERT_NE(shippedRoot, nullptr);
        ASSERT_NE(strayRoot, nullptr);
        EXPECT_EQ(DescribeTree(strayRoot), DescribeTree(shippedRoot));
        EXPECT_EQ(DescribeSettings(strayCore.Settings()), DescribeSettings(shippedCore.Settings()));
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
         "normalimage=\"file='a.png'\" hotimage=\"h\" pushedimage=\"p\" clsid=\"{00000000-0000-0000-0000-000000000000}\" "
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
        CUiWindowCore a, b;
        CControlUI* ra = Build(a, plain);
        CControlUI* rb = Build(b, extra);
        ASSERT_NE(ra, nullptr);
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(Describe(ra), Describe(rb));
        EXPECT_EQ(DescribeSettings(a.Settings()), DescribeSettings(b.Settings()));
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
        {"pos=\"-30,-13,-10,-5\"", -10, -5, 20, 8},  // negative left/top: right/bottom is the offset
        {"width=\"6\" height=\"4\" pos=\"10,10,5,5\"", 10, 10, 6, 4},  // negative size leaves the old one
        {"width=\"6\" width=\"-3\"", 0, 0, 6, 0},                       // negative width ignored
        {"width=\"6\" width=\"0\"", 0, 0, 0, 0},                        // 0: no longer fixed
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
        auto* web = dynamic_cast<CWebBrowserUI*>(Build(core, std::string("<Window><WebBrowser ") + c.attrs + "/></Window>"));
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

    CUiWindowCore a, b;
    CControlUI* ra = Build(a, with);
    CControlUI* rb = Build(b, without);
    ASSERT_NE(ra, nullptr);
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(DescribeSettings(a.Settings()), DescribeSettings(b.Settings()));
    EXPECT_EQ(DescribeTree(ra), DescribeTree(rb));
}

TEST(LayoutReader, WindowAttributesOnlyOnAWindowRoot) {
    struct Case {
        const char* xml;
        UiSize size;
        UiRect caption;
        bool bktrans;
    };
    const Case cases[] = {
        {"<Window size=\"58,54\" caption=\"0,0,0,30\" bktrans=\"true\"><Label/></Window>", {58, 54}, {0, 0, 0, 30}, true},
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
        "<Window><Button name='x'/></Window>",          // single-quoted value
        "<Window><Button name=\"x\"></button></Window>",  // end tag must match exactly
        "<Window><Button name=\"x/></Window>",           // unterminated value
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
    const std::vector<uint8_t> bytes =
        Bytes("<Window><VerticalLayout><WebBrowser name=\"web\"/><Button name=\"ok\"/><Custom name=\"c\"/>"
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
        {"<Font name=\"A\"/>", {{L"A", 12, false, false, false}}, -1},    // size 12 when absent
        {"<Font name=\"A\" size=\"20\" bold=\"true\" italic=\"true\" underline=\"true\"/>",
         {{L"A", 20, true, true, true}}, -1},
        {"<Font name=\"A\" bold=\"True\" italic=\"1\" underline=\"yes\"/>", {{L"A", 12, false, false, false}}, -1},
        {"<Font name=\"A\" default=\"true\"/>", {{L"A", 12, false, false, false}}, 0},
        {"<Font name=\"A\" default=\"TRUE\"/><Font name=\"B\" default=\"1\"/>",
         {{L"A", 12, false, false, false}, {L"B", 12, false, false, false}}, -1},
        // A nameless font takes no number, so B is font 1.
        {"<Font name=\"A\"/><Font size=\"9\" default=\"true\"/><Font name=\"B\" size=\"14\" default=\"true\"/>",
         {{L"A", 12, false, false, false}, {L"B", 14, false, false, false}}, 1},
        {"<Font name=\"A\" default=\"true\"/><Font name=\"B\" default=\"true\"/>",
         {{L"A", 12, false, false, false}, {L"B", 12, false, false, false}}, 1},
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
