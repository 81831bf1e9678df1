// The window kit's benchmarks. A measurement and the floor it is judged against
// are timed together, in the same iterations (see Pair), and reported as the
// counters value_us, floor_us and ratio; tools/bench.sh runs everything with
// repetitions, takes the medians and prints them against the kit's targets.
//
// <window> is game or login at 100 %, game200 or login200 at 200 % (3840 x 2080 and
// 2316 x 1460, their pictures the @2x variants):
//   Paint/full/<window>   a whole frame, pictures prepared    / memcpy of one frame
//   Paint/hot/<window>    a button turns hot: TakeInvalidRect, then Paint of that area
//                                                              / a full paint
//   Picture/prepare       loginBg.png decoded, premultiplied, masked, its runs found
//                                                              / the decoder alone
//   Login/cold[200]       open the package, build login.xml, place, prepare, first frame
//                                                              / decoding its pictures
//   Layout/build/<file>   one layout read from the package and built into a tree
//   Layout/place/game     placing the game window's tree
//   Memory/login          bytes the login window holds (counters; see LoginMemory)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "client/ClientConfig.h"
#include "login/LoginDecisions.h"
#include "bench/HeapCount.h"
#include "skin/core/Markup.h"
#include "skin/core/PhotoDecode.h"
#include "skin/core/PictureDecode.h"
#include "skin/core/UiControls.h"
#include "skin/core/UiDialogBuilder.h"
#include "skin/core/UiImageDesc.h"
#include "skin/core/UiPicture.h"
#include "skin/core/UiWindowCore.h"
#include "tools/skinview/SkinSource.h"
#include "tools/skinview/TrueTypeText.h"
#include "resources/SkinNames.h"

// The decoder is compiled once, in the kit; only its declarations are needed here.
#include <stb/stb_image.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kFont[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "kit_bench: %s\n", what.c_str());
    std::exit(1);
}

// The package the build made, opened once (as the client opens its resource copy).
CSkinSource& Skin() {
    static CSkinSource* skin = [] {
        auto* s = new CSkinSource;
        std::string error;
        if (!s->Open(ORVANTA_SKIN_PACKAGE, &error)) Fail(error);
        return s;
    }();
    return *skin;
}

std::vector<uint8_t> PackageFile(const char* name) {
    std::vector<uint8_t> bytes;
    if (!Skin().LoadPicture(Utf8ToWide(name), CDuiString(), bytes) || bytes.empty())
        Fail(std::string("the package has no ") + name);
    return bytes;
}

// The shipped configuration: where the login window puts its buttons.
const CMicroClientConfig& ShippedConfig() {
    static const CMicroClientConfig config = [] {
        CMicroClientConfig c;
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(ORVANTA_SHIPPED_CONFIG, bytes, 1u << 20) || bytes.empty())
            Fail("cannot read " ORVANTA_SHIPPED_CONFIG);
        CMarkup document;
        LoadClientConfigFromBytes(document, bytes.data(), bytes.size(), c);
        return c;
    }();
    return config;
}

// The login window floats its link buttons at the configured rectangles when it
// starts; the benchmarks place them the same way.
void PlaceLoginButtons(CUiWindowCore& core) {
    PlaceLoginButtons(core, ShippedConfig());
}

// Passes pictures through from the package and remembers which were asked for.
class CRecordingSource : public IUiPictureSource {
public:
    explicit CRecordingSource(IUiPictureSource& inner) : m_inner(inner) {}
    bool LoadPicture(const CDuiString& name, const CDuiString& resType, std::vector<uint8_t>& bytes) override {
        const bool ok = m_inner.LoadPicture(name, resType, bytes);
        if (ok) names.push_back(name);
        return ok;
    }
    std::vector<CDuiString> names;

private:
    IUiPictureSource& m_inner;
};

enum class Kind { Game, Login, Game200, Login200 };

struct WindowFacts {
    const char* label;
    const char* layout;
    int width;
    int height;
    const char* hotButton;  // the button the repaint benchmark hovers
    int dpi;
    bool IsLogin() const { return std::strcmp(layout, "login.xml") == 0; }
};

const WindowFacts& Facts(Kind kind) {
    static const WindowFacts facts[] = {
        {"game", "playGameWindow.xml", 1920, 1040, "setbtn", 96},
        {"login", "login.xml", 1158, 730, "closebtn", 96},
        {"game200", "playGameWindow.xml", 3840, 2080, "setbtn", 192},
        {"login200", "login.xml", 2316, 1460, "closebtn", 192},
    };
    return facts[static_cast<int>(kind)];
}

// One window as its paint manager holds it: the core with its tree, pictures from
// the package, text from a TrueType font, and the client-sized frame.
struct BenchWindow {
    CUiWindowCore core;
    CTrueTypeText text{core.Settings()};
    UiBitmap frame;

    BenchWindow(Kind kind, IUiPictureSource& pictures) {
        const WindowFacts& facts = Facts(kind);
        std::vector<uint8_t> layout;
        std::string error;
        if (!Skin().ReadLayout(facts.layout, layout, &error)) Fail(error);
        core.SetDpi(facts.dpi);
        CDialogBuilder builder;
        CControlUI* root = builder.Create(layout.data(), layout.size(), &core);
        if (!root) Fail(std::string(facts.layout) + " does not build");
        core.AttachRoot(root);
        core.SetPictureSource(&pictures);
        if (!facts.IsLogin()) {
            // The game window shows the page title in its caption strip.
            if (!text.Load(kFont, &error)) Fail(error);
            core.SetTextRenderer(&text);
            if (CControlUI* title = core.FindControl(kCtlTitle)) title->SetText(L"Orvanta");
        } else {
            PlaceLoginButtons(core);
        }
        core.SetClientSize(facts.width, facts.height);
        frame.Resize(facts.width, facts.height);
        PaintAll();
    }

    void PaintAll() {
        core.TakeInvalidRect();
        core.Paint(frame, UiRect{0, 0, frame.width, frame.height});
    }
};

// A window built, placed and painted once (its pictures prepared) before timing.
BenchWindow& ReadyWindow(Kind kind) {
    static BenchWindow* windows[4] = {};
    BenchWindow*& w = windows[static_cast<int>(kind)];
    if (!w) w = new BenchWindow(kind, Skin());
    return *w;
}

// ---- the benchmarks ---------------------------------------------------------------------

// A measurement and its floor, timed in the same iterations and taking turns at
// going first, so that whatever else the machine does weighs on both alike.
// Reported as counters per iteration: value_us, floor_us and their ratio.
// The bodies of a measurement and of its floor, each a function of its own, so that
// callgrind can count the instructions of each (tools/bench.sh: --toggle-collect
// on them, then their inclusive counts from callgrind_annotate).
template <class F>
__attribute__((noinline)) void ValueBody(F& f) {
    f();
}
template <class F>
__attribute__((noinline)) void FloorBody(F& f) {
    f();
}

class Pair {
public:
    explicit Pair(benchmark::State& state) : m_state(state) {}
    ~Pair() {
        using benchmark::Counter;
        m_state.counters["value_us"] = Counter(m_value * 1e6, Counter::kAvgIterations);
        m_state.counters["floor_us"] = Counter(m_floor * 1e6, Counter::kAvgIterations);
        m_state.counters["ratio"] = m_floor > 0 ? m_value / m_floor : 0.0;
    }
    // One iteration: `value` and `floor` are each timed, the order alternating;
    // `between` (untimed) runs after `value`.
    template <class V, class F, class B>
    void Run(V&& value, F&& floor, B&& between) {
        double v = 0, f = 0;
        auto timedValue = [&value] { ValueBody(value); };
        auto timedFloor = [&floor] { FloorBody(floor); };
        if (m_odd) {
            f = Time(timedFloor);
            v = Time(timedValue);
            between();
        } else {
            v = Time(timedValue);
            between();
            f = Time(timedFloor);
        }
        m_odd = !m_odd;
        m_value += v;
        m_floor += f;
        m_state.SetIterationTime(v + f);
    }
    template <class V, class F>
    void Run(V&& value, F&& floor) {
        Run(value, floor, [] {});
    }

private:
    template <class F>
    static double Time(F& f) {
        const auto start = Clock::now();
        f();
        benchmark::ClobberMemory();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    benchmark::State& m_state;
    bool m_odd = false;
    double m_value = 0;
    double m_floor = 0;
};

// A whole frame of a window, its pictures prepared, against copying one frame of
// the same size (memcpy: the memory-bandwidth floor of anything that fills it).
void PaintFull(benchmark::State& state, Kind kind) {
    BenchWindow& w = ReadyWindow(kind);
    const UiRect all{0, 0, w.frame.width, w.frame.height};
    const size_t bytes = w.frame.pixels.size() * sizeof(uint32_t);
    std::vector<uint32_t> from(w.frame.pixels.size(), 0xFF336699u), to(w.frame.pixels.size(), 0u);
    Pair pair(state);
    for (auto _ : state) {
        pair.Run([&] { w.core.Paint(w.frame, all); },
                 [&] {
                     std::memcpy(to.data(), from.data(), bytes);
                     benchmark::DoNotOptimize(to.data());
                 });
        benchmark::DoNotOptimize(w.frame.pixels.data());
    }
}

// A button turning hot, repainted as the Win32 half does it: only the area the
// core reports dirty (TakeInvalidRect, then Paint of it), against a full paint of
// the same window. The pointer leaving again, and its repaint, are not timed.
void PaintHot(benchmark::State& state, Kind kind) {
    static BenchWindow* windows[4] = {};
    BenchWindow*& slot = windows[static_cast<int>(kind)];
    if (!slot) slot = new BenchWindow(kind, Skin());  // its own copy: hovering changes it
    BenchWindow& w = *slot;
    const WindowFacts& facts = Facts(kind);
    auto* button = static_cast<CButtonUI*>(w.core.FindControl(Utf8ToWide(facts.hotButton).c_str()));
    if (!button || !button->IsButton()) Fail(std::string("no button ") + facts.hotButton);
    const UiRect rc = button->GetPos();
    const int inX = rc.left + rc.Width() / 2, inY = rc.top + rc.Height() / 2;
    const int outX = 2, outY = 2;  // the window's background, no button there
    if (w.core.FindControlAt(inX, inY) != button || w.core.FindControlAt(outX, outY)->IsButton())
        Fail(std::string("cannot hover ") + facts.hotButton);
    const UiRect all{0, 0, w.frame.width, w.frame.height};

    int64_t dirtyPixels = 0;
    bool turnedHot = true;
    Pair pair(state);
    for (auto _ : state) {
        pair.Run(
            [&] {
                w.core.OnMouseMove(inX, inY);
                const UiRect dirty = w.core.TakeInvalidRect();
                w.core.Paint(w.frame, dirty);
                dirtyPixels = static_cast<int64_t>(dirty.Width()) * dirty.Height();
            },
            [&] { w.core.Paint(w.frame, all); },
            [&] {
                turnedHot = turnedHot && (button->GetButtonState() & UISTATE_HOT) && dirtyPixels > 0;
                w.core.OnMouseMove(outX, outY);
                w.core.Paint(w.frame, w.core.TakeInvalidRect());
            });
        benchmark::DoNotOptimize(w.frame.pixels.data());
    }
    if (!turnedHot) state.SkipWithError("the button did not turn hot");
    state.counters["dirty_px"] = static_cast<double>(dirtyPixels);
}

// loginBg.png prepared for drawing (decoded, premultiplied, masked, its row runs
// found) against the decoder alone. Each frees what it made inside its timing.
void PicturePrepare(benchmark::State& state) {
    const std::vector<uint8_t> png = PackageFile("loginBg.png");
    // As login.xml describes it, in a window with an alpha background.
    const UiImageDesc desc = UiParseImageDescription(L"file='loginBg.png'  mask='0xffff00ff'");
    bool ok = true;
    Pair pair(state);
    for (auto _ : state) {
        pair.Run(
            [&] {
                UiPreparedImage image;
                ok = UiPrepareImage(png.data(), png.size(), desc.hasMask, desc.mask, true, image) && ok;
                benchmark::DoNotOptimize(image.bitmap.pixels.data());
            },
            [&] {
                int w = 0, h = 0, n = 0;
                stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
                ok = pixels && ok;
                benchmark::DoNotOptimize(pixels);
                stbi_image_free(pixels);
            });
    }
    if (!ok) state.SkipWithError("loginBg.png does not decode");
}

// The names of the pictures the login window's first frame loads.
std::vector<CDuiString> LoginFirstFramePictures(Kind kind) {
    CRecordingSource recorder(Skin());
    BenchWindow w(kind, recorder);
    return recorder.names;
}

bool EndsWith(const CDuiString& name, const wchar_t* end) {
    const size_t n = std::wcslen(end);
    return name.size() > n && name.compare(name.size() - n, n, end) == 0;
}

// A picture file decoded as the kit's decoders do it: a JPEG (the colour of a
// photograph variant) by the photograph decoder, the grey picture of its alpha by
// the alpha one (one byte a pixel), anything else by the picture one.
stbi_uc* DecodeFile(const CDuiString& name, const std::vector<uint8_t>& bytes) {
    int w = 0, h = 0, n = 0;
    if (EndsWith(name, L".jpg")) return UiDecodePhoto(bytes.data(), bytes.size(), w, h);
    if (EndsWith(name, L"-alpha.png")) return UiDecodeAlphaPicture(bytes.data(), bytes.size(), w, h);
    return stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
}

// Everything the login window does between start-up and its first frame, in one
// go: open the package, build login.xml, place its buttons, prepare its pictures
// and paint. Against decoding the pictures that frame needs, from bytes already
// in memory. What either made is released outside the timing.
void LoginCold(benchmark::State& state, Kind kind) {
    const WindowFacts& facts = Facts(kind);
    const std::vector<CDuiString> names = LoginFirstFramePictures(kind);
    std::vector<std::vector<uint8_t>> files;
    for (const CDuiString& name : names) files.push_back(PackageFile(WideToUtf8(name).c_str()));
    std::vector<stbi_uc*> decoded(files.size(), nullptr);
    std::unique_ptr<CSkinSource> skin;
    std::unique_ptr<CUiWindowCore> core;
    std::unique_ptr<UiBitmap> frame;
    bool painted = true;
    Pair pair(state);
    for (auto _ : state) {
        pair.Run(
            [&] {
                skin = std::make_unique<CSkinSource>();
                std::string error;
                if (!skin->Open(ORVANTA_SKIN_PACKAGE, &error)) Fail(error);
                std::vector<uint8_t> layout;
                if (!skin->ReadLayout(facts.layout, layout, &error)) Fail(error);
                core = std::make_unique<CUiWindowCore>();
                core->SetDpi(facts.dpi);
                CDialogBuilder builder;
                CControlUI* root = builder.Create(layout.data(), layout.size(), core.get());
                if (!root) Fail("login.xml does not build");
                core->AttachRoot(root);
                core->SetPictureSource(skin.get());
                PlaceLoginButtons(*core);
                core->SetClientSize(facts.width, facts.height);
                frame = std::make_unique<UiBitmap>(facts.width, facts.height);
                core->LayoutIfNeeded();
                core->Paint(*frame, core->TakeInvalidRect());
                benchmark::DoNotOptimize(frame->pixels.data());
            },
            [&] {
                for (size_t i = 0; i < files.size(); ++i) decoded[i] = DecodeFile(names[i], files[i]);
            },
            [&] {
                painted = painted && frame->At(facts.width / 2, facts.height / 2) != 0;
                core.reset();
                skin.reset();
                frame.reset();
            });
        for (stbi_uc*& p : decoded) {
            painted = painted && p;
            stbi_image_free(p);
            p = nullptr;
        }
    }
    if (!painted) state.SkipWithError("the login window did not paint, or a picture did not decode");
    state.counters["pictures"] = static_cast<double>(files.size());
}

void LayoutBuild(benchmark::State& state, const char* file) {
    for (auto _ : state) {
        std::vector<uint8_t> layout;
        std::string error;
        if (!Skin().ReadLayout(file, layout, &error)) Fail(error);
        CUiWindowCore core;
        CDialogBuilder builder;
        CControlUI* root = builder.Create(layout.data(), layout.size(), &core);
        if (!root) Fail(std::string(file) + " does not build");
        core.AttachRoot(root);
        benchmark::DoNotOptimize(core.GetRoot());
    }
}

// Placing the game window's whole tree, the client size changing by one pixel each
// time (as while the window is being resized) so every control really moves.
void LayoutPlace(benchmark::State& state) {
    static BenchWindow* w = new BenchWindow(Kind::Game, Skin());
    const WindowFacts& facts = Facts(Kind::Game);
    bool smaller = false;
    for (auto _ : state) {
        smaller = !smaller;
        w->core.SetClientSize(facts.width - (smaller ? 1 : 0), facts.height - (smaller ? 1 : 0));
        w->core.LayoutIfNeeded();
        benchmark::DoNotOptimize(w->core.GetRoot()->GetPos());
    }
    w->core.TakeInvalidRect();
}

// The login window's memory: the growth of the live heap from before its core is
// made to after its first frame, with every button having shown each of its
// pictures (so all seven pictures are prepared). That is the core itself, the
// control tree with its names, the image registry with the prepared bitmaps and
// the frame. Compared with the same pictures decoded (4 bytes a pixel, from their
// headers) plus one frame.
void LoginMemory(benchmark::State& state) {
    const WindowFacts& facts = Facts(Kind::Login);
    long long held = 0;
    long long floor = 0;
    for (auto _ : state) {
        CRecordingSource recorder(Skin());
        const long long before = LiveHeapBytes();
        auto w = std::make_unique<BenchWindow>(Kind::Login, recorder);
        for (const wchar_t* name : {kCtlMinButton, kCtlCloseButton}) {
            CControlUI* b = w->core.FindControl(name);
            if (!b) continue;
            const UiRect rc = b->GetPos();
            const int x = rc.left + rc.Width() / 2, y = rc.top + rc.Height() / 2;
            w->core.OnMouseMove(x, y);
            w->core.Paint(w->frame, w->core.TakeInvalidRect());
            w->core.OnButtonDown(x, y, false);
            w->core.Paint(w->frame, w->core.TakeInvalidRect());
            w->core.OnMouseMove(2, 2);  // dragged off: released away, no click
            w->core.OnButtonUp(2, 2);
            w->core.Paint(w->frame, w->core.TakeInvalidRect());
        }
        held = LiveHeapBytes() - before;
        w.reset();

        floor = static_cast<long long>(facts.width) * facts.height * 4;
        for (const CDuiString& name : recorder.names) {
            const std::vector<uint8_t> bytes = PackageFile(WideToUtf8(name).c_str());
            int pw = 0, ph = 0, n = 0;
            if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &pw, &ph, &n))
                Fail("a login picture has no readable header");
            floor += static_cast<long long>(pw) * ph * 4;
        }
        state.counters["pictures"] = static_cast<double>(recorder.names.size());
    }
    state.counters["held_bytes"] = static_cast<double>(held);
    state.counters["floor_bytes"] = static_cast<double>(floor);
}

void RegisterAll() {
    using benchmark::RegisterBenchmark;
    for (Kind kind : {Kind::Game, Kind::Login, Kind::Game200}) {
        const std::string label = Facts(kind).label;
        RegisterBenchmark(("Paint/full/" + label).c_str(), PaintFull, kind)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        RegisterBenchmark(("Paint/hot/" + label).c_str(), PaintHot, kind)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    RegisterBenchmark("Picture/prepare", PicturePrepare)->UseManualTime()->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("Login/cold", LoginCold, Kind::Login)->UseManualTime()->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("Login/cold200", LoginCold, Kind::Login200)->UseManualTime()->Unit(benchmark::kMicrosecond);
    for (const char* file : {"login.xml", "loginWebWnd.xml", "playGameWindow.xml", "setWnd.xml"})
        RegisterBenchmark((std::string("Layout/build/") + file).c_str(), LayoutBuild, file)
            ->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("Layout/place/game", LayoutPlace)->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("Memory/login", LoginMemory)->Iterations(1);
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
