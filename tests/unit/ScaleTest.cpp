// Display scale: the one rounding rule, rectangles that stay adjacent, the scale a
// window takes when it would not fit its screen, pictures brought to a scale (their
// variants; the area filter's own test is in UiPictureTest.cpp), and a layout placed
// and drawn at a scale.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "skin/core/UiControls.h"
#include "skin/core/UiDialogBuilder.h"
#include "skin/core/UiPicture.h"
#include "skin/core/UiScale.h"
#include "skin/core/UiWindowCore.h"
#include "tests/support/PngWriter.h"
#include "tests/unit/PixelTestSupport.h"


namespace {

constexpr int kScales[] = {96, 120, 144, 168, 192};  // 100, 125, 150, 175, 200 %

TEST(UiScale, OneRuleAtEveryScaleHalvesAwayFromZero) {
    struct Case {
        int32_t v;
        int32_t at[5];  // at 100, 125, 150, 175, 200 %
    };
    // Products at exactly one half decide several rows: 730 x 1.25 is 912.5 and gives 913, 730 x
    // 1.75 is 1277.5 and gives 1278. 9999 x 1.75 is 17498.25 and goes down.
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0}},
        {1, {1, 1, 2, 2, 2}},      // 1.25 -> 1, 1.5 -> 2, 1.75 -> 2
        {2, {2, 3, 3, 4, 4}},      // 2.5 -> 3, 3.5 -> 4
        {18, {18, 23, 27, 32, 36}},  // 22.5 -> 23, 31.5 -> 32
        {38, {38, 48, 57, 67, 76}},  // 47.5 -> 48, 66.5 -> 67
        {730, {730, 913, 1095, 1278, 1460}},
        {1158, {1158, 1448, 1737, 2027, 2316}},
        {-1, {-1, -1, -2, -2, -2}},  // the negative of the positive
        {-18, {-18, -23, -27, -32, -36}},
        {9999, {9999, 12499, 14999, 17498, 19998}},
        {INT32_MAX, {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}},  // saturates
        {INT32_MIN, {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(testing::Message() << c.v << " at " << kScales[i]);
            EXPECT_EQ(UiScale(c.v, kScales[i]), c.at[i]);
        }
    }
}

TEST(UiScale, RectanglesThatTouchStillTouchAndKeepTheirOrder) {
    // A row of 38-wide buttons 3 apart, and a rectangle on each side of an edge.
    for (int dpi : kScales) {
        SCOPED_TRACE(dpi);
        for (int x = 0; x < 400; x += 41) {
            // Edges are scaled, not widths, so two rectangles that share an edge put in the same
            // number and get the same result. The price is a width that varies: at 125 % the
            // button at 82..120 becomes 103..150, 47 wide, though UiScale(38) is 48.
            const UiRect a = UiScaleRect(UiRect{x, 7, x + 38, 25}, dpi);
            const UiRect gap = UiScaleRect(UiRect{x + 38, 7, x + 41, 25}, dpi);
            const UiRect b = UiScaleRect(UiRect{x + 41, 7, x + 79, 25}, dpi);
            EXPECT_EQ(a.right, gap.left);
            EXPECT_EQ(gap.right, b.left);
            // Each edge moves by at most half a pixel in rounding, so the width can differ from
            // the scaled 38 by one at most.
            EXPECT_GE(a.Width(), UiScale(38, dpi) - 1);
            EXPECT_LE(a.Width(), UiScale(38, dpi) + 1);
        }
        EXPECT_EQ(UiScaleSize(UiSize{1158, 730}, dpi), (UiSize{UiScale(1158, dpi), UiScale(730, dpi)}));
    }
}

TEST(UiFitDpi, TheLargestScaleThatFitsButNeverBelowTheArtworksSize) {
    struct Case {
        const char* what;
        int dpi;
        UiSize design, room;
        int fit;
    };
    // In the laptop row 730 at 135 is 1026.6, so 1027 of the 1030 available, and at 136 it is
    // 1034. In the last row the width decides: 1286 at 179 is 2398 of 2400, and at 180 it is 2411.
    const Case cases[] = {
        {"fits at 150 %", 144, {1158, 730}, {3840, 2160}, 144},
        {"fits at 200 %", 192, {1158, 730}, {3840, 2160}, 192},
        {"the common laptop: 1095 high at 150 % on a work area 1030 high", 144, {1158, 730}, {1920, 1030}, 135},
        {"1600 x 900 at 150 %", 144, {1158, 730}, {1600, 900}, 118},
        {"not even 100 % fits: 100 % still", 144, {1158, 730}, {1024, 700}, 96},
        {"100 % asks for nothing", 96, {1158, 730}, {800, 600}, 96},
        {"below 100 % is not made smaller", 72, {1158, 730}, {3840, 2160}, 96},
        {"too wide rather than too high", 192, {1286, 768}, {2400, 2000}, 179},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int fit = UiFitDpi(c.dpi, c.design, c.room);
        EXPECT_EQ(fit, c.fit);
        // 96 is the floor and is given even when the design does not fit, so the claims below are
        // made only above it.
        if (fit > 96) {
            // It fits, and one more would not.
            EXPECT_LE(UiScale(c.design.cx, fit), c.room.cx);
            EXPECT_LE(UiScale(c.design.cy, fit), c.room.cy);
            // When the asked scale itself was granted, a larger one might fit as well, so the next
            // step up is tested only if the scale was reduced. One side overshooting is enough.
            if (fit < c.dpi) {
                EXPECT_TRUE(UiScale(c.design.cx, fit + 1) > c.room.cx || UiScale(c.design.cy, fit + 1) > c.room.cy);
            }
        }
    }
}

TEST(UiPictureVariantName, TheScaleGoesBeforeTheExtension) {
    EXPECT_EQ(UiPictureVariantName(L"loginBg.png", L"@2x"), L"loginBg@2x.png");
    EXPECT_EQ(UiPictureVariantName(L"bg.bmp", L"@1.5x"), L"bg@1.5x.bmp");
    // The only dot sits in a folder name, before the last separator, so it does not start an
    // extension and the suffix goes at the end.
    EXPECT_EQ(UiPictureVariantName(L"skin/a.b/face", L"@2x"), L"skin/a.b/face@2x");
    EXPECT_EQ(UiPictureVariantName(L"dir.x\\pic.png", L"@2x"), L"dir.x\\pic@2x.png");
    EXPECT_EQ(UiPictureVariantName(L"plain", L"@2x"), L"plain@2x");
}

// Pictures by name, each a flat colour of its own, counting which names were read.
class FlatPictures : public IUiPictureSource {
public:
    void Add(const std::string& name, uint32_t w, uint32_t h, uint8_t shade) {
        // Four bytes a pixel: the shade three times and an opaque alpha, so premultiplying leaves
        // the colour as it was and At() can be compared with the shade itself.
        m_files[name] = testsupport::MakePng(w, h, 6, 8, [=](uint32_t) {
            testsupport::Bytes row;
            for (uint32_t x = 0; x < w; ++x) row.insert(row.end(), {shade, shade, shade, 255});
            return row;
        });
    }
    bool LoadPicture(const CDuiString& name, const CDuiString&, std::vector<uint8_t>& bytes) override {
        const std::string key(name.begin(), name.end());
        // Noted before the lookup, so names that were asked for and not found are counted too.
        m_read.push_back(key);
        auto it = m_files.find(key);
        if (it == m_files.end()) return false;
        bytes.assign(it->second.begin(), it->second.end());
        return true;
    }
    std::vector<std::string> m_read;

private:
    std::map<std::string, testsupport::Bytes> m_files;
};

TEST(PicturesAtAScale, TheNearestVariantAtOrAboveTheScaleBroughtToTheExactSize) {
    struct Case {
        const char* what;
        int dpi;
        bool oneAndAHalf, twice;  // which variants lie beside the 10 x 6 picture
        uint8_t shade;            // whose pixels are drawn: 10 base, 15 @1.5x, 20 @2x
        int32_t width, height;
    };
    // 10 x 6 at 125 % is 12.5 x 7.5 and at 175 % 17.5 x 10.5; halves go up as in UiScale, giving
    // 13 x 8 and 18 x 11. The size depends on the scale alone, whichever variant supplies the
    // pixels.
    const Case cases[] = {
        {"100 %: the picture itself, variants or not", 96, true, true, 10, 10, 6},
        {"125 %: @1.5x, brought down", 120, true, true, 15, 13, 8},
        {"125 % without @1.5x: @2x", 120, false, true, 20, 13, 8},
        {"150 %: @1.5x as it is", 144, true, true, 15, 15, 9},
        {"175 %: @2x, brought down", 168, true, true, 20, 18, 11},
        {"200 %: @2x as it is", 192, false, true, 20, 20, 12},
        {"200 % with only @1.5x: the largest there is, enlarged", 192, true, false, 15, 20, 12},
        {"150 % without variants: the picture, enlarged", 144, false, false, 10, 15, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlatPictures pictures;
        pictures.Add("pic.png", 10, 6, 10);
        if (c.oneAndAHalf) pictures.Add("pic@1.5x.png", 15, 9, 15);
        if (c.twice) pictures.Add("pic@2x.png", 20, 12, 20);
        CUiWindowCore core;
        core.SetPictureSource(&pictures);
        core.SetDpi(c.dpi);
        const UiPreparedImage* img = core.GetImage(L"pic.png", L"", false, 0);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->bitmap.width, c.width);
        EXPECT_EQ(img->bitmap.height, c.height);
        // Resizing a flat picture keeps its colour, so one pixel tells which variant was used.
        // Multiplying by 0x010101 copies the shade into red, green and blue: 15 gives 0xFF0F0F0F.
        EXPECT_EQ(img->bitmap.At(0, 0), 0xFF000000u | c.shade * 0x010101u);
        // Prepared once: asking again reads nothing more.
        const size_t reads = pictures.m_read.size();
        EXPECT_EQ(core.GetImage(L"pic.png", L"", false, 0), img);
        EXPECT_EQ(pictures.m_read.size(), reads);
    }
}

TEST(PicturesAtAScale, ANewScaleMakesThemAgain) {
    FlatPictures pictures;
    pictures.Add("pic.png", 10, 6, 10);
    pictures.Add("pic@2x.png", 20, 12, 20);
    CUiWindowCore core;
    core.SetPictureSource(&pictures);
    ASSERT_NE(core.GetImage(L"pic.png", L"", false, 0), nullptr);
    EXPECT_EQ(core.GetImage(L"pic.png", L"", false, 0)->bitmap.width, 10);
    core.SetDpi(192);
    EXPECT_EQ(core.GetImage(L"pic.png", L"", false, 0)->bitmap.width, 20);
    // Going back down has to give the base picture's 10 again, not the 20 made for the scale
    // before.
    core.SetDpi(96);
    EXPECT_EQ(core.GetImage(L"pic.png", L"", false, 0)->bitmap.width, 10);
}

TEST(PicturesAtAScale, APhotographVariantIsItsColourAndItsAlphaTogether) {
    FlatPictures pictures;
    pictures.Add("bg.png", 8, 4, 10);
    // bg@2x.jpg and bg@2x-alpha.png: no bg@2x.png.
    struct PhotoSource : IUiPictureSource {
        FlatPictures* base;
        std::vector<uint8_t> jpg, alpha;
        bool LoadPicture(const CDuiString& name, const CDuiString& t, std::vector<uint8_t>& bytes) override {
            if (name == L"bg@2x.jpg") bytes = jpg;
            else if (name == L"bg@2x-alpha.png") bytes = alpha;
            else return base->LoadPicture(name, t, bytes);
            return true;
        }
    } source;
    source.base = &pictures;
    source.jpg = Jpeg("light-16x8.jpg");
    // One byte a pixel, 16 to a row, each 128: the grey level serves as the alpha of the
    // photograph's pixel at the same place.
    const testsupport::Bytes a = testsupport::MakePng(16, 8, 0, 8, [](uint32_t) { return testsupport::Bytes(16, 128); });
    source.alpha.assign(a.begin(), a.end());
    CUiWindowCore core;
    core.SetPictureSource(&source);
    core.SetDpi(192);
    const UiPreparedImage* img = core.GetImage(L"bg.png", L"", false, 0);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->bitmap.width, 16);
    EXPECT_TRUE(img->hasAlpha);
    const uint32_t px = img->bitmap.At(3, 3);
    EXPECT_EQ(px >> 24, 128u);
    // 250 * 128 / 255 is 125 in integer arithmetic. The 3 allows for rounding and for JPEG, which
    // does not keep colours exactly.
    EXPECT_NEAR(static_cast<int>((px >> 16) & 0xFF), 250 * 128 / 255, 3);  // premultiplied
}

// Returns a window already laid out, so that GetPos can be read without painting. The scale is set
// before the layout is built, and the client size before LayoutIfNeeded. `width` and `height` are
// pixels at that scale, not at 100 %.
std::unique_ptr<CUiWindowCore> Built(const std::string& xml, int dpi, int width, int height,
                                     IUiPictureSource* pictures = nullptr) {
    auto core = std::make_unique<CUiWindowCore>();
    core->SetDpi(dpi);
    CDialogBuilder builder;
    CControlUI* root = builder.Create(reinterpret_cast<const uint8_t*>(xml.data()), xml.size(), core.get());
    EXPECT_NE(root, nullptr);
    core->AttachRoot(root);
    core->SetPictureSource(pictures);
    core->SetClientSize(width, height);
    core->LayoutIfNeeded();
    return core;
}

TEST(PlacementAtAScale, SizesPositionsAndBoundsAreScaledEdgesStayShared) {
    // At 100 % the fixed widths 38, 3 and 38 end at 79, rest takes its maximum of 100 and box
    // spans 179..379. float is measured from the box's left, 179 + 10 = 189; negative numbers
    // count from its right and bottom edges: 379 - 10 = 369 and 40 - 20 = 20.
    const std::string xml =
        "<Window><HorizontalLayout>"
        "<Control name=\"a\" width=\"38\"/><Control name=\"gap\" width=\"3\"/><Control name=\"b\" width=\"38\"/>"
        "<Control name=\"rest\" maxwidth=\"100\"/>"
        "<Container name=\"box\" width=\"200\">"
        "<Button name=\"float\" float=\"true\" pos=\"10,7,28,25\"/>"
        "<Button name=\"right\" float=\"true\" pos=\"-10,-20,-2,-4\"/>"
        "</Container>"
        "</HorizontalLayout></Window>";
    struct Case {
        int dpi;
        UiRect a, b, rest, flt, right;
    };
    // 600 x 40 at 100 %; the window is that at each scale.
    const Case cases[] = {
        {96, {0, 0, 38, 40}, {41, 0, 79, 40}, {79, 0, 179, 40}, {189, 7, 207, 25}, {369, 20, 377, 36}},
        {144, {0, 0, 57, 60}, {62, 0, 119, 60}, {119, 0, 269, 60}, {284, 11, 311, 38}, {554, 30, 566, 54}},
        {192, {0, 0, 76, 80}, {82, 0, 158, 80}, {158, 0, 358, 80}, {378, 14, 414, 50}, {738, 40, 754, 72}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        auto core = Built(xml, c.dpi, UiScale(600, c.dpi), UiScale(40, c.dpi));
        EXPECT_EQ(core->FindControl(L"a")->GetPos(), c.a);
        // At 150 % the edge at 41 comes to 61.5 and is 62 on both sides, so no pixel is left out
        // or covered twice between them.
        EXPECT_EQ(core->FindControl(L"gap")->GetPos().right, c.b.left);
        EXPECT_EQ(core->FindControl(L"b")->GetPos(), c.b);
        EXPECT_EQ(core->FindControl(L"rest")->GetPos(), c.rest);
        EXPECT_EQ(core->FindControl(L"float")->GetPos(), c.flt);
        EXPECT_EQ(core->FindControl(L"right")->GetPos(), c.right);
    }
}

TEST(PaintingAtAScale, ImageRectanglesFollowThePictureToItsScale) {
    // A 6 x 2 strip of three 2 x 2 faces (10, 20, 30) with a 4 x 4 @2x beside it:
    // the second face, drawn on a 2 x 2 button at 200 %, is the @2x one's middle.
    FlatPictures pictures;
    // Each strip is one flat shade, 10 for the base and 40 for @2x, so the colour shows which was
    // read. 40 is 0x28, hence the 0xFF282828 expected below.
    pictures.Add("strip.png", 6, 2, 10);
    pictures.Add("strip@2x.png", 12, 4, 40);
    // source and dest are written in the base picture's pixels. At 200 % they have to become
    // 4,0,8,4 in the 12 x 4 strip and 0,0,4,4 on the button; a dest left at 2 x 2 would fill only
    // a quarter of the frame.
    const std::string xml =
        "<Window><HorizontalLayout><Button name=\"b\" width=\"2\" height=\"2\" "
        "normalimage=\"file='strip.png' source='2,0,4,2' dest='0,0,2,2'\"/></HorizontalLayout></Window>";
    auto core = Built(xml, 192, 4, 4, &pictures);
    EXPECT_EQ(core->FindControl(L"b")->GetPos(), (UiRect{0, 0, 4, 4}));
    UiBitmap frame(4, 4);
    core->Paint(frame, UiRect{0, 0, 4, 4});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(frame.At(x, y), 0xFF282828u) << x << "," << y;
}

}  // namespace
