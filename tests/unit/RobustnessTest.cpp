// Hostile skin input end to end: a package made here, a layout read from it the way
// the windows read theirs, built, attached, placed and painted with pictures served
// from the same package. Every row must fail cleanly: refused where a limit says so,
// and otherwise a whole frame in which only the hostile piece is missing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "skin/core/Markup.h"
#include "skin/core/UiControls.h"
#include "skin/core/UiDialogBuilder.h"
#include "skin/core/UiWindowCore.h"
#include "skin/core/ZipPackage.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/ZipWriter.h"

namespace {

using testsupport::Bytes;
using testsupport::SetBmpClaimedSize;
using testsupport::SolidBmp;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// ---- package entries whose recorded sizes may lie --------------------------------------

struct Entry {
    std::string name;
    Bytes data;
    bool deflate = true;
    // Signed and 64 bits wide so that -1 stays apart from every 32-bit size a header can hold, 0
    // included; one row does claim 0.
    int64_t recordedSize = -1;  // what both headers claim; -1 = the truth
};

// Writes an honest archive first and then overwrites the recorded sizes, so the packed data stays
// true and only the headers lie. Items are pushed in the order of `entries`, which is what lets
// index i name the same entry in both.
Bytes MakeZip(const std::vector<Entry>& entries) {
    std::vector<testsupport::ZipEntry> items;
    for (const Entry& e : entries)
        items.push_back({e.name, e.data, e.deflate ? testsupport::kZipDeflated : testsupport::kZipStored});
    testsupport::ZipFile zip = testsupport::WriteZip(items);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].recordedSize >= 0)
            testsupport::SetRecordedSize(zip, i, static_cast<uint32_t>(entries[i].recordedSize));
    }
    return zip.bytes;
}

// One pixel of body under a header that claims `width` x `height`.
Bytes LyingBmp(uint32_t width, uint32_t height) {
    Bytes bmp = SolidBmp(1, 1, 0x0000FF);
    SetBmpClaimedSize(bmp, width, height);
    return bmp;
}

// Frame pixels carry alpha in the top byte, whereas the colours handed to SolidBmp are plain
// RRGGBB: 0xFF0000 in the bitmap comes out as 0xFFFF0000 in the frame.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// Serves pictures from the package as the windows do, up to the picture limit.
class PackagePictures : public IUiPictureSource {
public:
    explicit PackagePictures(const CZipPackage& package) : m_package(package) {}
    bool LoadPicture(const CDuiString& name, const CDuiString&, std::vector<uint8_t>& bytes) override {
        std::string narrow;
        // Package names are looked up as narrow strings; a character beyond ASCII becomes '?'
        // rather than being cut down to its low byte, which could turn it into another valid name.
        for (wchar_t c : name) narrow.push_back(static_cast<char>(c < 0x80 ? c : '?'));
        return m_package.ReadFile(narrow, bytes, kMaxPictureBytes);
    }

private:
    // Borrowed: the package has to outlive this object, as it does in the test, where it is
    // declared first.
    const CZipPackage& m_package;
};

// ---- the cases -------------------------------------------------------------------------

std::string Repeat(const std::string& piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

// A window painted red by its root, with one floating button over (4,4)-(12,8) whose
// attributes come from the row.
std::string WindowWithButton(const std::string& buttonAttributes) {
    // The attributes go in unescaped, so a row can also break the quoting. The root's red shows
    // wherever the button draws nothing, which is how a missing picture becomes visible. float and
    // pos already use two of the button's attributes, which the rows that count to 64 rely on.
    return "<Window><VerticalLayout bkimage=\"file='red.bmp'\">"
           "<Button float=\"true\" pos=\"4,4,12,8\" " +
           buttonAttributes + "/></VerticalLayout></Window>";
}

// `levels` nested layouts under the Window element (which is one more level); the
// innermost is painted red.
std::string Nested(int levels) {
    // levels - 1 open tags plus the self-closed innermost make `levels` layouts, and Window adds
    // one: Nested(255) is 256 elements deep.
    return "<Window>" + Repeat("<VerticalLayout>", levels - 1) +
           "<VerticalLayout bkimage=\"file='red.bmp'\"/>" + Repeat("</VerticalLayout>", levels - 1) +
           "</Window>";
}

std::string Fillers(int count) {
    std::string out;
    // Each filler has its own number, x0, x1 and so on, so no two are duplicates, and ends in a
    // space so that a real attribute can follow directly.
    for (int i = 0; i < count; ++i) out += "x" + std::to_string(i) + "=\"1\" ";
    return out;
}

// Listed in the order the test reaches them: reading the entry, building the controls, painting. A
// row stops at the stage its outcome names.
enum class Outcome {
    kPackageRefusesLayout,  // ReadLayoutEntry fails
    kBuilderRefuses,        // CDialogBuilder::Create returns null with a reason
    kPaints,                // a whole frame: red everywhere, `button` inside the button
};

struct Case {
    const char* what;
    std::string layout;
    std::vector<Entry> extra;  // further package entries
    Outcome outcome;
    // Red by default, because a button that draws nothing leaves the root's picture in view.
    uint32_t button = kRed;    // the colour inside the button's rectangle
    int64_t layoutRecordedSize = -1;
};

std::vector<Case> Cases() {
    const std::string blue = "normalimage=\"file='blue.bmp'\"";
    std::vector<Case> cases;
    // The control row: it proves that the blue button does appear when nothing is wrong, without
    // which the red results below would prove nothing.
    cases.push_back({"the plain window draws its button", WindowWithButton(blue), {}, Outcome::kPaints, kBlue});

    // Nesting.
    cases.push_back({"255 layouts under the window: at the depth limit", Nested(CMarkup::kMaxDepth - 1), {},
                     Outcome::kPaints, kRed});
    cases.push_back({"256 layouts under the window: past the limit", Nested(CMarkup::kMaxDepth), {},
                     Outcome::kBuilderRefuses});
    cases.push_back({"100000 levels", Nested(100000), {}, Outcome::kBuilderRefuses});

    // Attributes past 64 are not applied.
    cases.push_back({"the image as attribute 64", WindowWithButton(Fillers(61) + blue), {}, Outcome::kPaints, kBlue});
    // float and pos are attributes 1 and 2, the 62 fillers run to 64, and the image falls on 65
    // and is ignored; with 61 fillers it is the 64th and still counts.
    cases.push_back({"the image as attribute 65", WindowWithButton(Fillers(62) + blue), {}, Outcome::kPaints, kRed});

    // Pictures that must not be drawn.
    cases.push_back({"a picture whose header claims 100000 x 100000",
                     WindowWithButton("normalimage=\"file='huge.bmp'\""),
                     {{"huge.bmp", LyingBmp(100000, 100000)}},
                     Outcome::kPaints, kRed});
    // Read as a signed 32-bit height, 0x80000000 is -2147483648, and its absolute value does not
    // fit in the same type, so a decoder cannot simply negate it to get the row count.
    cases.push_back({"a picture whose header claims -2147483648 rows",
                     WindowWithButton("normalimage=\"file='huge.bmp'\""),
                     {{"huge.bmp", LyingBmp(1, 0x80000000u)}},
                     Outcome::kPaints, kRed});
    // 8u << 20 is 8388608 zero bytes, which deflate packs very small, while the headers promise
    // 70. The picture must not be drawn from data that outgrows its promise.
    cases.push_back({"a zip bomb picture claiming 70 bytes",
                     WindowWithButton("normalimage=\"file='bomb.bmp'\""),
                     {{"bomb.bmp", Bytes(8u << 20, 0), true, 70}},
                     Outcome::kPaints, kRed});
    cases.push_back({"a picture entry claiming more than the picture limit",
                     WindowWithButton("normalimage=\"file='big.bmp'\""),
                     {{"big.bmp", SolidBmp(2, 2, 0x0000FF), true, int64_t{kMaxPictureBytes} + 1}},
                     Outcome::kPaints, kRed});
    cases.push_back({"a stored picture whose recorded size is one short",
                     WindowWithButton("normalimage=\"file='short.bmp'\""),
                     {{"short.bmp", SolidBmp(2, 2, 0x0000FF), false, static_cast<int64_t>(SolidBmp(2, 2, 0).size()) - 1}},
                     Outcome::kPaints, kRed});
    cases.push_back({"a picture that is not there", WindowWithButton("normalimage=\"file='gone.bmp'\""), {},
                     Outcome::kPaints, kRed});

    // Layout entries whose recorded sizes lie.
    cases.push_back({"a layout entry claiming one byte less", WindowWithButton(blue), {},
                     Outcome::kPackageRefusesLayout, kRed,
                     static_cast<int64_t>(WindowWithButton(blue).size()) - 1});
    cases.push_back({"a layout entry claiming more than the layout limit", WindowWithButton(blue), {},
                     Outcome::kPackageRefusesLayout, kRed, int64_t{kMaxLayoutBytes} + 1});
    // 0 is a real claim here, not a request for the true size, since MakeZip leaves only negative
    // values alone.
    cases.push_back({"a layout entry claiming nothing", WindowWithButton(blue), {},
                     Outcome::kPackageRefusesLayout, kRed, 0});

    // Descriptions with unterminated quotes.
    cases.push_back({"an unterminated file item names no picture",
                     WindowWithButton("normalimage=\"file='blue.bmp\""), {}, Outcome::kPaints, kRed});
    // Were the cut-off source taken as 0,0,1 the rectangle would have no bottom and nothing would
    // show, as in the row for '0,0,2' further down; blue proves that the item was dropped instead.
    cases.push_back({"an unterminated later item is dropped, the picture drawn whole",
                     WindowWithButton("normalimage=\"file='blue.bmp' source='0,0,1\""), {}, Outcome::kPaints, kBlue});
    // No double quote follows in the rest of the layout text, so the value runs to the end of the
    // input and the markup cannot be parsed.
    cases.push_back({"an unterminated attribute value fails the layout",
                     WindowWithButton("normalimage=\"file='blue.bmp'"), {}, Outcome::kBuilderRefuses});

    // Rectangles with missing numbers.
    cases.push_back({"pos with two numbers: no size, nothing drawn",
                     "<Window><VerticalLayout bkimage=\"file='red.bmp'\"><Button float=\"true\" pos=\"4,4\" " + blue +
                         "/></VerticalLayout></Window>",
                     {}, Outcome::kPaints, kRed});
    cases.push_back({"a source without its bottom is empty: nothing drawn",
                     WindowWithButton("normalimage=\"file='blue.bmp' source='0,0,2'\""), {}, Outcome::kPaints, kRed});
    // Unlike a source or a dest, an incomplete corner does not stop the picture: the button is
    // still blue all over.
    cases.push_back({"corners with two numbers", WindowWithButton("normalimage=\"file='blue.bmp' corner='1,1'\""), {},
                     Outcome::kPaints, kBlue});
    cases.push_back({"a dest of one number is empty: nothing drawn",
                     WindowWithButton("normalimage=\"file='blue.bmp' dest='0'\""), {}, Outcome::kPaints, kRed});
    return cases;
}

TEST(Robustness, HostileSkinInputFailsCleanlyEndToEnd) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        std::vector<Entry> entries = {
            {"layout.xml", Text(c.layout), true, c.layoutRecordedSize},
            {"red.bmp", SolidBmp(2, 2, 0xFF0000)},
            {"blue.bmp", SolidBmp(2, 2, 0x0000FF), false},
        };
        entries.insert(entries.end(), c.extra.begin(), c.extra.end());
        const Bytes zip = MakeZip(entries);
        CZipPackage package;
        // Opening succeeds even when an entry's size is a lie; the refusal is expected later, when
        // that entry is read.
        ASSERT_TRUE(package.Open(zip.data(), zip.size()));

        // Filled beforehand so that a refused read can be seen to empty the buffer rather than
        // leave old bytes in it.
        Bytes layout = Text("stale");
        const bool read = ReadLayoutEntry(package, "layout.xml", layout);
        if (c.outcome == Outcome::kPackageRefusesLayout) {
            EXPECT_FALSE(read);
            EXPECT_TRUE(layout.empty());
            continue;
        }
        ASSERT_TRUE(read);

        CUiWindowCore core;
        PackagePictures pictures(package);
        core.SetPictureSource(&pictures);
        CDialogBuilder builder;
        CControlUI* root = builder.Create(layout.data(), layout.size(), &core);
        if (c.outcome == Outcome::kBuilderRefuses) {
            EXPECT_EQ(nullptr, root);
            EXPECT_FALSE(builder.GetError().empty());
            continue;
        }
        ASSERT_NE(nullptr, root) << testing::PrintToString(builder.GetError());
        core.AttachRoot(root);
        core.SetClientSize(16, 12);
        // The starting colour is neither red nor blue, so a pixel that Paint leaves out counts as
        // wrong.
        UiBitmap frame(16, 12, 0x12345678u);
        core.Paint(frame, UiRect{0, 0, 16, 12});

        int bad = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                // Right and bottom are exclusive: x 4 to 11 and y 4 to 7, 32 of the 192 pixels,
                // with red on all four sides to catch drawing outside the button.
                const bool inButton = x >= 4 && x < 12 && y >= 4 && y < 8;
                const uint32_t want = inButton ? c.button : kRed;
                // bad++ runs only on a mismatch, so it counts all of them while just the first
                // three are printed.
                if (frame.At(x, y) != want && bad++ < 3) {
                    char buf[96];
                    std::snprintf(buf, sizeof buf, "pixel (%d,%d) is 0x%08X, expected 0x%08X", x, y,
                                  frame.At(x, y), want);
                    ADD_FAILURE() << buf;
                }
            }
        }
        EXPECT_EQ(0, bad);
    }
}

}  // namespace
