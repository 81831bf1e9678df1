// The client on screens of other scales, through the real client: the login window
// at the desktop's scale (centred, its frame as skinview draws it at that scale, the
// page over the scaled panel, a button hot where it is drawn, the caption band
// dragging where it is drawn), the game window's toolbar and the settings popup at
// that scale, a window that would not fit taking the largest scale that does, and a
// move to a monitor of another scale.
//
// A program of its own (e2e_dpi_tests), run by tools/dpi_e2e.sh in Wine prefixes
// whose desktops are at 144 and 192 dots per inch, on screens large enough, on the
// common 1600 x 900, and at 96 for the move. Each suite is meant for its desktop:
//   DisplayScale.*             144 or 192, a screen the scaled windows fit on
//   DisplayScaleSmallScreen.*  144 on 1600 x 900
//   DisplayScaleChange.*       96, a screen 1.5 times the login window fits on
#include "ClientTest.h"

#include <objbase.h>

#include <algorithm>
#include <string>
#include <vector>

#include "skin/core/UiControls.h"
#include "skin/core/UiDialogBuilder.h"
#include "skin/core/UiPicture.h"
#include "skin/core/UiScale.h"
#include "skin/core/UiWindowCore.h"
#include "skin/core/ZipPackage.h"
#include "resources/SkinNames.h"

using namespace e2e;

namespace {

// The desktop's scale, as this program sees it (the prefix's LogPixels).
int DesktopDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

RECT Rect(HWND w) {
    RECT rc = {};
    GetWindowRect(w, &rc);
    return rc;
}

std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

RECT Scaled(const RECT& r, int dpi) {
    const UiRect s = UiScaleRect(UiRect{r.left, r.top, r.right, r.bottom}, dpi);
    return RECT{s.left, s.top, s.right, s.bottom};
}

RECT Offset(const RECT& r, LONG x, LONG y) {
    return RECT{r.left + x, r.top + y, r.right + x, r.bottom + y};
}

bool SameRect(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

bool Inside(const RECT& r, LONG x, LONG y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Where the kit centres a window of `size` on the work area, kept inside it.
LONG Centred(LONG lo, LONG hi, LONG size) {
    const LONG at = (lo + hi) / 2 - size / 2;
    if (at < lo) return lo;
    return at + size > hi ? hi - size : at;
}

// A reference render of tests/fixtures/reference (skinview's), prepared as the kit
// prepares a picture: premultiplied, so an opaque pixel is its colour.
bool LoadReference(const std::string& name, UiPreparedImage& out) {
    std::string path = "Z:" ORVANTA_FIXTURES_DIR "/reference/" + name;
    std::replace(path.begin(), path.end(), '/', '\\');
    const std::string bytes = ReadFileBytes(std::wstring(path.begin(), path.end()));
    return !bytes.empty() &&
           UiPrepareImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false, 0, true, out);
}

// Screen pixels of `window` at its client origin against the reference's opaque
// pixels, every `step` pixels across and down, leaving out the rectangles `aside`
// (client coordinates). The count compared and the first that differ.
struct Comparison {
    int compared = 0;
    int differing = 0;
    std::string first;
};

Comparison CompareWithReference(HWND window, const UiPreparedImage& ref, const std::vector<RECT>& aside, int step,
                                const RECT* only = nullptr) {
    Comparison c;
    const POINT origin = ClientToScreenPoint(window, 0, 0);
    const RECT area = only ? *only : RECT{0, 0, ref.bitmap.width, ref.bitmap.height};
    const std::vector<uint32_t> screen =
        ScreenPixels({origin.x + area.left, origin.y + area.top, origin.x + area.right, origin.y + area.bottom});
    const int w = area.right - area.left;
    if (screen.size() != static_cast<size_t>(w) * static_cast<size_t>(area.bottom - area.top)) return c;
    for (int y = area.top; y < area.bottom; y += step) {
        for (int x = area.left; x < area.right; x += step) {
            const uint32_t want = ref.bitmap.At(x, y);
            if ((want >> 24) != 255) continue;
            bool skip = false;
            for (const RECT& r : aside) skip = skip || Inside(r, x, y);
            if (skip) continue;
            ++c.compared;
            const uint32_t got = screen[static_cast<size_t>(y - area.top) * static_cast<size_t>(w) + (x - area.left)];
            if (got != (want & 0xFFFFFF)) {
                if (c.differing++ == 0) {
                    char buf[96];
                    snprintf(buf, sizeof buf, "%d,%d: %06X on screen, %06X in the reference", x, y, got,
                             want & 0xFFFFFF);
                    c.first = buf;
                }
            }
        }
    }
    return c;
}

// The shipped login configuration's rectangles, at 100 %.
constexpr RECT kLoginWebRect = {570, 275, 1052, 640};
constexpr RECT kCloseRect = {981, 218, 1041, 268};
constexpr SIZE kLoginSize = {1158, 730};

std::string RefName(const char* layout, LONG w, LONG h, int dpi, const char* extra = "") {
    return std::string(layout) + "-" + std::to_string(w) + "x" + std::to_string(h) + "-" + std::to_string(dpi) + extra +
           ".png";
}

// Where the kit places a control of a layout of the client's package in a window of
// `size` at `dpi`.
RECT PlacedControl(const std::wstring& exe, const char* layout, const wchar_t* name, SIZE size, int dpi) {
    std::vector<PackageEntry> entries;
    if (!ReadPackage(exe, entries)) return RECT{};
    for (const PackageEntry& e : entries) {
        if (e.name != layout) continue;
        CUiWindowCore core;
        core.SetDpi(dpi);
        CDialogBuilder builder;
        CControlUI* root = builder.Create(reinterpret_cast<const uint8_t*>(e.bytes.data()), e.bytes.size(), &core);
        if (!root) return RECT{};
        core.AttachRoot(root);
        core.SetClientSize(size.cx, size.cy);
        core.LayoutIfNeeded();
        const CControlUI* c = core.FindControl(name);
        if (!c) return RECT{};
        const UiRect& r = c->GetPos();
        return RECT{r.left, r.top, r.right, r.bottom};
    }
    return RECT{};
}

class DisplayScale : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        dpi_ = DesktopDpi();
        ASSERT_GT(dpi_, 96) << "this suite wants a desktop above 100 % (tools/dpi_e2e.sh)";
    }
    // Starts the shipped client and waits for the login window and its overlay.
    void StartLogin(const std::wstring& exe) {
        p_ = &Launch(exe);
        login_ = WaitForWindow(p_->Pid(), L"VexaClientFrame", L"Orvanta");
        ASSERT_NE(login_, nullptr);
        overlay_ = WaitForWindow(p_->Pid(), L"VexaClientFrame", L"VexaWindow");
        ASSERT_NE(overlay_, nullptr);
    }
    // The login frame on screen against the reference at this scale, the page's
    // panel aside: waits for it to be painted, then every pixel.
    void ExpectLoginFrame(const UiPreparedImage& ref) {
        const std::vector<RECT> aside = {Scaled(kLoginWebRect, dpi_)};
        EXPECT_TRUE(WaitUntil([&] { return CompareWithReference(login_, ref, aside, 16).differing == 0; }))
            << "the frame never matched: " << CompareWithReference(login_, ref, aside, 16).first;
        const Comparison all = CompareWithReference(login_, ref, aside, 1);
        EXPECT_GT(all.compared, ref.bitmap.width * ref.bitmap.height / 4);
        EXPECT_EQ(all.differing, 0) << all.first;
    }

    int dpi_ = 96;
    ClientProcess* p_ = nullptr;
    HWND login_ = nullptr;
    HWND overlay_ = nullptr;
};

TEST_F(DisplayScale, TheLoginWindowIsDrawnAtTheDesktopsScaleCentredAndAsTheReferenceShowsIt) {
    ASSERT_NO_FATAL_FAILURE(StartLogin(ClientExe()));
    const LONG w = UiScale(kLoginSize.cx, dpi_), h = UiScale(kLoginSize.cy, dpi_);
    const RECT wa = WorkArea();
    const RECT want = {Centred(wa.left, wa.right, w), Centred(wa.top, wa.bottom, h), 0, 0};
    const RECT rc = Rect(login_);
    EXPECT_EQ(rc.right - rc.left, w) << Text(rc);
    EXPECT_EQ(rc.bottom - rc.top, h) << Text(rc);
    EXPECT_EQ(rc.left, want.left);
    EXPECT_EQ(rc.top, want.top);
    // The page lies over the panel drawn for it, at this scale.
    const RECT page = Offset(Scaled(kLoginWebRect, dpi_), rc.left, rc.top);
    EXPECT_TRUE(WaitUntil([&] { return SameRect(page, Rect(overlay_)); }))
        << "the page is at " << Text(Rect(overlay_)) << ", not " << Text(page);
    UiPreparedImage ref;
    ASSERT_TRUE(LoadReference(RefName("login", w, h, dpi_), ref)) << RefName("login", w, h, dpi_);
    ASSERT_EQ(ref.bitmap.width, w);
    ExpectLoginFrame(ref);
    CloseAndExpectExitZero(*p_, login_);
}

TEST_F(DisplayScale, TheCloseButtonIsHotWhereItIsDrawnAndTheBackgroundDragsTheWindow) {
    ASSERT_NO_FATAL_FAILURE(StartLogin(ClientExe()));
    const LONG w = UiScale(kLoginSize.cx, dpi_), h = UiScale(kLoginSize.cy, dpi_);
    UiPreparedImage ref;
    ASSERT_TRUE(LoadReference(RefName("login", w, h, dpi_), ref));
    const RECT close = Scaled(kCloseRect, dpi_);
    const std::vector<RECT> aside = {Scaled(kLoginWebRect, dpi_), close};
    ASSERT_TRUE(
        WaitUntil([&] { return CompareWithReference(login_, ref, {Scaled(kLoginWebRect, dpi_)}, 8).differing == 0; }));
    // The pointer onto the button's middle, as a player moves it: the button lights
    // up exactly where it is drawn, and nothing else changes.
    BringToFront(login_);
    const POINT c = ClientToScreenPoint(login_, (close.left + close.right) / 2, (close.top + close.bottom) / 2);
    MoveCursor(c.x - 1, c.y);
    MoveCursor(c.x, c.y);
    EXPECT_TRUE(WaitUntil([&] {
        const Comparison inside = CompareWithReference(login_, ref, {}, 1, &close);
        return inside.compared > 0 && inside.differing > inside.compared / 4;
    })) << "the close button did not light up";
    const Comparison rest = CompareWithReference(login_, ref, aside, 2);
    EXPECT_EQ(rest.differing, 0) << "something beside the button changed: " << rest.first;
    // Its hit test says so too: a button, not the caption band.
    EXPECT_EQ(HitTestClient(login_, close.left + 2, close.top + 2), HTCLIENT);
    EXPECT_EQ(HitTestClient(login_, UiScale(300, dpi_), UiScale(100, dpi_)), HTCAPTION);

    // A press on the background and a move drag the window, and the page with it.
    const RECT before = Rect(login_);
    const POINT from = ClientToScreenPoint(login_, UiScale(300, dpi_), UiScale(100, dpi_));
    DragFromTo(from.x, from.y, from.x + 60, from.y + 40);
    ASSERT_TRUE(WaitUntil([&] { return Rect(login_).left == before.left + 60 && Rect(login_).top == before.top + 40; }))
        << "the window is at " << Text(Rect(login_)) << " after the drag";
    const RECT page = Offset(Scaled(kLoginWebRect, dpi_), before.left + 60, before.top + 40);
    EXPECT_TRUE(WaitUntil([&] { return SameRect(page, Rect(overlay_)); }));
    CloseAndExpectExitZero(*p_, login_);
}

TEST_F(DisplayScale, TheGameWindowsToolbarAndTheSettingsPopupAreAtTheScale) {
    const std::wstring exe =
        VariantWithConfig(L"game", ShippedConfigWith("<loginURL value=\"http://127.0.0.1:9/client?client=1\" />"));
    p_ = &Launch(exe);
    HWND game = WaitForGameWindow(p_->Pid(), L"Orvanta");
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(game) != FALSE; }));
    // Restored to its first size, 1286 x 768 at this scale, the reference's size.
    ShowWindow(game, SW_RESTORE);
    const LONG w = UiScale(1286, dpi_), h = UiScale(768, dpi_);
    ASSERT_TRUE(WaitUntil([&] {
        const RECT r = Rect(game);
        return !IsZoomed(game) && r.right - r.left == w && r.bottom - r.top == h;
    })) << "restored to "
        << Text(Rect(game));
    UiPreparedImage ref;
    ASSERT_TRUE(LoadReference(RefName("game", w, h, dpi_), ref));
    // The title strip's right part: the sound, the six links and the window buttons
    // (the title's text and the logo lie further left).
    const RECT strip = {w - UiScale(380, dpi_), 0, w, UiScale(32, dpi_)};
    EXPECT_TRUE(WaitUntil([&] { return CompareWithReference(game, ref, {}, 1, &strip).differing == 0; }))
        << "the toolbar is not where the reference draws it: " << CompareWithReference(game, ref, {}, 1, &strip).first;
    EXPECT_GT(CompareWithReference(game, ref, {}, 1, &strip).compared, strip.right - strip.left);

    // The settings button where the kit places it at this scale, and the popup under
    // it at its own scaled size.
    const RECT set = PlacedControl(exe, "playGameWindow.xml", kCtlSettingsButton, SIZE{w, h}, dpi_);
    ASSERT_GT(set.right, set.left);
    const RECT wr = Rect(game);
    const LPARAM at = MAKELPARAM((set.left + set.right) / 2, (set.top + set.bottom) / 2);
    PostMessageW(game, WM_MOUSEMOVE, 0, at);
    PostMessageW(game, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(game, WM_LBUTTONUP, 0, at);
    HWND popup = nullptr;
    EXPECT_TRUE(WaitUntil([&] {
        std::vector<HWND> shown = FindWindows(p_->Pid(), L"ColorSkinWindow", nullptr);
        popup = shown.empty() ? nullptr : shown.front();
        const RECT r = popup ? Rect(popup) : RECT{};
        return popup && r.left == wr.left + set.right && r.top == wr.top + set.bottom &&
               r.right - r.left == UiScale(kPopupWidth, dpi_) && r.bottom - r.top == UiScale(kPopupHeight, dpi_);
    })) << "no popup "
        << UiScale(kPopupWidth, dpi_) << " x " << UiScale(kPopupHeight, dpi_) << " under the settings button";
    if (popup) {
        UiPreparedImage pref;
        ASSERT_TRUE(
            LoadReference(RefName("settings", UiScale(kPopupWidth, dpi_), UiScale(kPopupHeight, dpi_), dpi_), pref));
        // Its four buttons (the boss key's text lines below are drawn by the system),
        // less the two top corners its rounded region cuts away.
        const LONG pw = UiScale(kPopupWidth, dpi_), corner = UiScale(4, dpi_);
        const RECT buttons = {0, 0, pw, UiScale(72, dpi_)};
        const std::vector<RECT> corners = {{0, 0, corner, corner}, {pw - corner, 0, pw, corner}};
        PostMessageW(popup, WM_MOUSEMOVE, 0, MAKELPARAM(1, UiScale(100, dpi_)));
        EXPECT_TRUE(WaitUntil([&] { return CompareWithReference(popup, pref, corners, 1, &buttons).differing == 0; }))
            << CompareWithReference(popup, pref, corners, 1, &buttons).first;
    }
    PostMessageW(FindLoginWindow(p_->Pid(), L"Orvanta"), WM_CLOSE, 0, 0);
    DWORD code = 1;
    ASSERT_TRUE(p_->WaitExit(kExitTimeout, &code));
    EXPECT_EQ(code, 0u);
}

// ---- a screen too small for the desktop's scale ----------------------------------------

using DisplayScaleSmallScreen = DisplayScale;

TEST_F(DisplayScaleSmallScreen, TheLoginWindowTakesTheLargestScaleThatFitsAndNeverLessThan100Percent) {
    ASSERT_NO_FATAL_FAILURE(StartLogin(ClientExe()));
    const RECT wa = WorkArea();
    const int fit =
        UiFitDpi(dpi_, UiSize{kLoginSize.cx, kLoginSize.cy}, UiSize{wa.right - wa.left, wa.bottom - wa.top});
    ASSERT_LT(fit, dpi_) << "the screen is large enough for the desktop's scale: not this suite's screen";
    const RECT rc = Rect(login_);
    EXPECT_EQ(rc.right - rc.left, UiScale(kLoginSize.cx, fit)) << Text(rc);
    EXPECT_EQ(rc.bottom - rc.top, UiScale(kLoginSize.cy, fit)) << Text(rc);
    EXPECT_GE(rc.right - rc.left, kLoginSize.cx);
    EXPECT_GE(rc.bottom - rc.top, kLoginSize.cy);
    EXPECT_TRUE(rc.left >= wa.left && rc.top >= wa.top && rc.right <= wa.right && rc.bottom <= wa.bottom)
        << "off the work area: " << Text(rc) << " on " << Text(wa);
    EXPECT_EQ(rc.left, Centred(wa.left, wa.right, rc.right - rc.left));
    EXPECT_EQ(rc.top, Centred(wa.top, wa.bottom, rc.bottom - rc.top));
    const RECT page = Offset(Scaled(kLoginWebRect, fit), rc.left, rc.top);
    EXPECT_TRUE(WaitUntil([&] { return SameRect(page, Rect(overlay_)); })) << Text(Rect(overlay_));
    CloseAndExpectExitZero(*p_, login_);
}

// ---- a move to a monitor of another scale ----------------------------------------------

class DisplayScaleChange : public DisplayScale {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        dpi_ = DesktopDpi();
        ASSERT_EQ(dpi_, 96) << "this suite starts at 100 % (tools/dpi_e2e.sh)";
    }
};

// Memory at one address in this program and in the client, holding the same RECT:
// the system hands WM_DPICHANGED's rectangle over by address, and whichever way
// Wine passes a message between processes, the client finds it there.
class SharedRect {
public:
    SharedRect(HANDLE process, const RECT& rc) : process_(process) {
        for (uintptr_t at = 0x30000000; at < 0x60000000 && !remote_; at += 0x100000) {
            void* local = VirtualAlloc(reinterpret_cast<void*>(at), 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
            if (!local) continue;
            void* remote = VirtualAllocEx(process, local, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
            if (remote == local) {
                local_ = local;
                remote_ = remote;
            } else {
                if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
                VirtualFree(local, 0, MEM_RELEASE);
            }
        }
        if (!remote_) return;
        *static_cast<RECT*>(local_) = rc;
        SIZE_T written = 0;
        WriteProcessMemory(process, remote_, &rc, sizeof(rc), &written);
    }
    ~SharedRect() {
        if (remote_) VirtualFreeEx(process_, remote_, 0, MEM_RELEASE);
        if (local_) VirtualFree(local_, 0, MEM_RELEASE);
    }
    LPARAM Address() const { return reinterpret_cast<LPARAM>(remote_); }

private:
    HANDLE process_;
    void* local_ = nullptr;
    void* remote_ = nullptr;
};

TEST_F(DisplayScaleChange, AMoveToAMonitorAt150PercentRedrawsTheLoginWindowThereAndThePageFollows) {
    ASSERT_NO_FATAL_FAILURE(StartLogin(ClientExe()));
    const RECT before = Rect(login_);
    ASSERT_EQ(before.right - before.left, kLoginSize.cx);
    // What Windows suggests for the new monitor: the window at 1.5 times its size.
    const LONG w = UiScale(kLoginSize.cx, 144), h = UiScale(kLoginSize.cy, 144);
    const RECT suggested = {before.left - 100, before.top - 80, before.left - 100 + w, before.top - 80 + h};
    const SharedRect shared(p_->Handle(), suggested);
    ASSERT_NE(shared.Address(), 0) << "no memory at one address in both programs";
    DWORD_PTR answer = 0;
    ASSERT_TRUE(
        SendMessageTimeoutW(login_, WM_DPICHANGED, MAKEWPARAM(144, 144), shared.Address(), SMTO_NORMAL, 5000, &answer));
    EXPECT_TRUE(WaitUntil([&] { return SameRect(suggested, Rect(login_)); }))
        << "the window is at " << Text(Rect(login_)) << ", not at the suggested " << Text(suggested);
    dpi_ = 144;
    const RECT page = Offset(Scaled(kLoginWebRect, 144), suggested.left, suggested.top);
    EXPECT_TRUE(WaitUntil([&] { return SameRect(page, Rect(overlay_)); }))
        << "the page is at " << Text(Rect(overlay_)) << ", not " << Text(page);
    UiPreparedImage ref;
    ASSERT_TRUE(LoadReference(RefName("login", w, h, 144), ref));
    ExpectLoginFrame(ref);
    CloseAndExpectExitZero(*p_, login_);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    CoInitialize(nullptr);
    testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    CoUninitialize();
    return rc;
}
