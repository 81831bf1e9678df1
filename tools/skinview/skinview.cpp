// skinview: renders one window of a skin to a PNG file, the way the client paints
// it, so skin changes can be looked at (and checked against reference pictures)
// without Windows.
//
//   skinview --skin <folder-or-skin.zip> --layout playGameWindow.xml --size 1286x768
//            [--hot NAME] [--pushed NAME] [--text NAME=TEXT]... [--show NAME]...
//            [--hide NAME]... [--dpi N | --scale F] [--crop L,T,R,B] [--font FILE]
//            [--config client-config.xml] --out out.png
//
// --config places the login window's buttons from a client configuration, as the
// login window does when it starts. --show and --hide change a control's
// visibility as the window does at run time (the muted sound button, say). --dpi
// (96 is 100 %) or --scale (1.5 is 150 %) draws the window at that display scale,
// as the client does on such a screen; --size is then the size in device pixels.
// --crop writes only that part of the window.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "client/ClientConfig.h"
#include "login/LoginDecisions.h"
#include "skin/core/UiControls.h"
#include "skin/core/UiDialogBuilder.h"
#include "skin/core/UiWindowCore.h"
#include "tools/skinview/SkinSource.h"
#include "tools/skinview/TrueTypeText.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

// Used unless --font names another file. It is a font collection, of which the text renderer loads
// face 0. Run stops with exit code 1 if the font cannot be loaded, even for a layout without text.
const char kDefaultFont[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The parsed command line. An option that holds one value keeps the last one given, while the two
// lists collect each occurrence in command-line order, and Run applies them in that order. With
// "--show a --hide a" the control therefore ends up hidden.
struct Options {
    std::string skin;
    std::string layout;
    // Zero means that --size was not given. ParseSize refuses zero, so ParseArgs can test the
    // width alone to know whether both were set.
    int width = 0;
    int height = 0;
    std::string hot;
    std::string pushed;
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::pair<std::string, bool>> visibility;  // name, shown
    std::string font = kDefaultFont;
    std::string config;
    std::string out;
    int dpi = kUiBaseDpi;
    UiRect crop;  // empty: the whole window
};

void Usage() {
    std::fprintf(stderr,
                 "usage: skinview --skin <folder-or-skin.zip> --layout FILE.xml --size WxH\n"
                 "                [--hot NAME] [--pushed NAME] [--text NAME=TEXT]... [--show NAME]...\n"
                 "                [--hide NAME]... [--dpi N | --scale F] [--crop L,T,R,B] [--font FILE.ttf|.ttc]\n"
                 "                [--config CLIENT-CONFIG.xml] --out OUT.png\n");
}

// Reads "1286x768" as two decimal numbers around an x or X, with nothing allowed after the second.
// Both must lie from 1 to 16384. A number too large for long is clamped by strtol and so fails the
// same range test. w and h are written only on success.
bool ParseSize(const char* text, int& w, int& h) {
    char* end = nullptr;
    long a = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X')) return false;
    const char* second = end + 1;
    long b = std::strtol(second, &end, 10);
    if (end == second || *end) return false;
    if (a <= 0 || b <= 0 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// Fills `o` from option and value pairs. A false return makes main print the usage text and exit
// with 2, which is also what --help does. Names and paths are only stored here; whether they exist
// shows when Run uses them.
bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") return false;
        if (i + 1 >= argc) {
            std::fprintf(stderr, "skinview: %s needs a value\n", arg.c_str());
            return false;
        }
        // Each option takes exactly one value, so the next argument is consumed whatever it looks
        // like, even when it begins with dashes.
        const char* value = argv[++i];
        if (arg == "--skin") o.skin = value;
        else if (arg == "--layout") o.layout = value;
        else if (arg == "--hot") o.hot = value;
        else if (arg == "--pushed") o.pushed = value;
        else if (arg == "--show") o.visibility.emplace_back(value, true);
        else if (arg == "--hide") o.visibility.emplace_back(value, false);
        else if (arg == "--font") o.font = value;
        else if (arg == "--config") o.config = value;
        else if (arg == "--out") o.out = value;
        else if (arg == "--size") {
            if (!ParseSize(value, o.width, o.height)) {
                std::fprintf(stderr, "skinview: --size wants WIDTHxHEIGHT, got %s\n", value);
                return false;
            }
        } else if (arg == "--crop") {
            // The right and bottom edges are exclusive: "10,20,110,70" is 100 pixels wide and 50
            // high. Only the order of the edges and the lower bounds are tested here, because
            // --size may still follow on the command line; Run tests the far edges against the
            // window.
            int v[4] = {};
            if (std::sscanf(value, "%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3]) != 4 || v[2] <= v[0] || v[3] <= v[1] ||
                v[0] < 0 || v[1] < 0) {
                std::fprintf(stderr, "skinview: --crop wants LEFT,TOP,RIGHT,BOTTOM, got %s\n", value);
                return false;
            }
            o.crop = UiRect{v[0], v[1], v[2], v[3]};
        } else if (arg == "--dpi" || arg == "--scale") {
            char* end = nullptr;
            const double v = std::strtod(value, &end);
            // Both options end up as whole DPI, and the later one wins. A scale of 1.25 gives 120
            // and is accepted; 1.1 gives 105.6 and is refused rather than rounded, so the picture
            // is never drawn at another scale than the one asked for.
            const double dpi = arg == "--dpi" ? v : v * kUiBaseDpi;
            if (end == value || *end || dpi < 24 || dpi > 960 || dpi != static_cast<int>(dpi)) {
                std::fprintf(stderr, "skinview: %s wants a scale of whole DPI from 24 to 960, got %s\n", arg.c_str(),
                             value);
                return false;
            }
            o.dpi = static_cast<int>(dpi);
        } else if (arg == "--text") {
            // The split is at the first equals sign, so "title=a=b" gives the control title the
            // text "a=b". An empty name is refused, but "title=" is valid and sets an empty text.
            const char* eq = std::strchr(value, '=');
            if (!eq || eq == value) {
                std::fprintf(stderr, "skinview: --text wants NAME=TEXT, got %s\n", value);
                return false;
            }
            o.texts.emplace_back(std::string(value, eq), std::string(eq + 1));
        } else {
            std::fprintf(stderr, "skinview: unknown option %s\n", arg.c_str());
            return false;
        }
    }
    if (o.skin.empty() || o.layout.empty() || o.width == 0 || o.out.empty()) {
        std::fprintf(stderr, "skinview: --skin, --layout, --size and --out are required\n");
        return false;
    }
    return true;
}

// The centre of a named button, which must have a size and be the control found
// there (a button covered by another control cannot be reached by the pointer).
bool ButtonCentre(CUiWindowCore& core, const std::string& name, int& x, int& y) {
    CControlUI* c = core.FindControl(Utf8ToWide(name).c_str());
    if (!c) {
        std::fprintf(stderr, "skinview: the layout has no control named %s\n", name.c_str());
        return false;
    }
    if (!c->IsButton()) {
        std::fprintf(stderr, "skinview: %s is not a button\n", name.c_str());
        return false;
    }
    const UiRect& rc = c->GetPos();
    if (rc.IsEmpty()) {
        std::fprintf(stderr, "skinview: %s has no size in this layout (its window places it at run time)\n",
                     name.c_str());
        return false;
    }
    x = rc.left + rc.Width() / 2;
    y = rc.top + rc.Height() / 2;
    const UiSize client = core.GetClientSize();
    if (x < 0 || y < 0 || x >= client.cx || y >= client.cy) {
        std::fprintf(stderr, "skinview: %s lies outside the %dx%d window (centre %d,%d)\n", name.c_str(), client.cx,
                     client.cy, x, y);
        return false;
    }
    // Compares the control itself rather than its name, so the event ForceState sends to this
    // point goes to the intended button.
    if (core.FindControlAt(x, y) != c) {
        std::fprintf(stderr, "skinview: %s is not under the pointer at its centre (%d,%d)\n", name.c_str(), x, y);
        return false;
    }
    return true;
}

// Puts a button into its hot or pushed state by sending the window core a pointer event at the
// button's centre, instead of setting the state directly. The state is read back afterwards,
// because a button may not react to the event; a picture of the normal state must not pass for the
// requested one.
bool ForceState(CUiWindowCore& core, const std::string& name, bool pushed) {
    int x = 0, y = 0;
    if (!ButtonCentre(core, name, x, y)) return false;
    if (pushed) core.OnButtonDown(x, y, false);
    else core.OnMouseMove(x, y);
    // The cast relies on ButtonCentre having found a control of this name and confirmed that it is
    // a button.
    auto* button = static_cast<CButtonUI*>(core.FindControl(Utf8ToWide(name).c_str()));
    const unsigned want = pushed ? UISTATE_PUSHED : UISTATE_HOT;
    if (!(button->GetButtonState() & want)) {
        std::fprintf(stderr, "skinview: %s did not become %s\n", name.c_str(), pushed ? "pushed" : "hot");
        return false;
    }
    return true;
}

// The login window's buttons where the configuration puts them.
bool PlaceButtonsFromConfig(CUiWindowCore& core, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them this line would
    // declare a function instead of a vector. A file that cannot be opened and an empty one both
    // give no bytes and share the message below.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        std::fprintf(stderr, "skinview: cannot read the configuration %s\n", path.c_str());
        return false;
    }
    CMicroClientConfig config;
    CMarkup document;
    LoadClientConfigFromBytes(document, bytes.data(), bytes.size(), config);
    PlaceLoginButtons(core, config);
    return true;
}

// PNG wants straight alpha: colour divided back out of the premultiplied pixels,
// rounded; fully transparent pixels become transparent black.
bool WritePng(const UiBitmap& bmp, const std::string& path) {
    std::vector<unsigned char> rgba(static_cast<size_t>(bmp.width) * static_cast<size_t>(bmp.height) * 4);
    size_t o = 0;
    for (int y = 0; y < bmp.height; ++y) {
        const uint32_t* row = bmp.Row(y);
        for (int x = 0; x < bmp.width; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (a == 0) {
                r = g = b = 0;
            } else if (a < 255) {
                // Adding half of alpha makes the integer division round to nearest. With alpha 128
                // a stored red of 64 becomes (16320 + 64) / 128 = 128. The limit of 255 matters
                // when a colour exceeds its alpha: red 200 at alpha 128 would give 398, which
                // would wrap when narrowed to a byte.
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            rgba[o++] = static_cast<unsigned char>(r);
            rgba[o++] = static_cast<unsigned char>(g);
            rgba[o++] = static_cast<unsigned char>(b);
            rgba[o++] = static_cast<unsigned char>(a);
        }
    }
    return stbi_write_png(path.c_str(), bmp.width, bmp.height, 4, rgba.data(), bmp.width * 4) != 0;
}

// Returns 0 once the picture is written and 1 on any failure. The PNG is written last, so a
// failure in an earlier step leaves an existing output file untouched.
int Run(const Options& o) {
    CSkinSource skin;
    std::string error;
    if (!skin.Open(o.skin, &error)) {
        std::fprintf(stderr, "skinview: %s\n", error.c_str());
        return 1;
    }
    std::vector<uint8_t> layout;
    if (!skin.ReadLayout(o.layout, layout, &error)) {
        std::fprintf(stderr, "skinview: %s\n", error.c_str());
        return 1;
    }

    // The text renderer holds a reference to the window's settings, so the core is declared before
    // it and outlives it.
    CUiWindowCore core;
    core.SetDpi(o.dpi);
    CTrueTypeText text(core.Settings());
    if (!text.Load(o.font, &error)) {
        std::fprintf(stderr, "skinview: %s\n", error.c_str());
        return 1;
    }
    CDialogBuilder builder;
    CControlUI* root = builder.Create(layout.data(), layout.size(), &core);
    if (!root) {
        std::fprintf(stderr, "skinview: %s does not build a window: %s\n", o.layout.c_str(),
                     WideToUtf8(builder.GetError()).c_str());
        return 1;
    }
    core.AttachRoot(root);
    core.SetTextRenderer(&text);
    core.SetPictureSource(&skin);
    core.SetClientSize(o.width, o.height);

    // Texts, visibility and configured button places are all applied before the layout pass below,
    // so the pointer tests and the painting see their effect. A name the layout does not have ends
    // the run, so a misspelt option cannot yield a plausible picture.
    for (const auto& t : o.texts) {
        CControlUI* c = core.FindControl(Utf8ToWide(t.first).c_str());
        if (!c) {
            std::fprintf(stderr, "skinview: the layout has no control named %s\n", t.first.c_str());
            return 1;
        }
        c->SetText(Utf8ToWide(t.second).c_str());
    }
    for (const auto& v : o.visibility) {
        CControlUI* c = core.FindControl(Utf8ToWide(v.first).c_str());
        if (!c) {
            std::fprintf(stderr, "skinview: the layout has no control named %s\n", v.first.c_str());
            return 1;
        }
        c->SetVisible(v.second);
    }
    if (!o.config.empty() && !PlaceButtonsFromConfig(core, o.config)) return 1;
    // The pointer needs the controls where the window would have them.
    core.LayoutIfNeeded();
    // Hot comes before pushed, and each state is checked right after its own event. With both
    // options given, the hot check therefore says nothing about that button once the press has
    // been sent.
    if (!o.hot.empty() && !ForceState(core, o.hot, false)) return 1;
    if (!o.pushed.empty() && !ForceState(core, o.pushed, true)) return 1;

    UiBitmap bitmap(o.width, o.height);
    // The whole window is painted even when a crop was asked for, so cropping cannot change the
    // layout or the drawing; it only copies pixels out afterwards.
    core.Paint(bitmap, UiRect{0, 0, o.width, o.height});
    if (!o.crop.IsEmpty()) {
        if (o.crop.right > o.width || o.crop.bottom > o.height) {
            std::fprintf(stderr, "skinview: --crop reaches outside the %dx%d window\n", o.width, o.height);
            return 1;
        }
        UiBitmap part(o.crop.Width(), o.crop.Height());
        for (int y = 0; y < part.height; ++y)
            for (int x = 0; x < part.width; ++x) part.Set(x, y, bitmap.At(o.crop.left + x, o.crop.top + y));
        bitmap = std::move(part);
    }
    if (!WritePng(bitmap, o.out)) {
        std::fprintf(stderr, "skinview: cannot write %s\n", o.out.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// Exit code 2 stands for a command line that cannot be used, 1 for a failure while rendering.
int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        Usage();
        return 2;
    }
    return Run(o);
}
