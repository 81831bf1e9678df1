// A hot button that reaches the screen: the real login window, in this process,
// with the skin package of the built client. One hover is the pointer arriving on
// the close button (or leaving it), the kit's repaint of what changed and its
// UpdateLayeredWindowIndirect of that rectangle. Its floor is presenting a whole
// frame of the window's size once, on a layered window of our own.
//
// Beside them, without any of our code: that same window presenting only a
// button-sized rectangle, which shows whether the system's present honours the
// dirty rectangle at all.
//
//   hover_bench [BLOCKS]      (default 15 blocks of 40 of each, taking turns)
//
// Prints one line per block, "block whole=<us> small=<us> hover=<us>" (the medians
// within the block), then a summary; tools/bench.sh reads the block lines.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "client/ClientContext.h"
#include "client/StageWindows.h"
#include "login/LoginStage.h"
#include "login/LoginWindow.h"
#include "skin/win/Dib.h"
#include "skin/win/PaintManager.h"
#include "tests/e2e/Harness.h"

using namespace e2e;

namespace {

constexpr int kWidth = 1158, kHeight = 730;
constexpr int kPerBlock = 40;
const RECT kCloseButton = {981, 218, 1041, 268};

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) continue;
        if (!CPaintManagerUI::TranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

// A layered window of the login window's size showing one ready frame, presented
// by UpdateLayeredWindowIndirect with the dirty rectangle the caller names.
class RawLayeredWindow {
public:
    bool Create(const UiBitmap& frame, int left, int top) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"OrvantaHoverFloor";
        RegisterClassW(&wc);
        hwnd_ = CreateWindowExW(WS_EX_LAYERED | WS_EX_NOACTIVATE, wc.lpszClassName, L"floor", WS_POPUP, left, top,
                                kWidth, kHeight, nullptr, nullptr, wc.hInstance, nullptr);
        if (!hwnd_ || !surface_.Create(kWidth, kHeight)) return false;
        uint32_t* px = surface_.Bits();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) px[y * kWidth + x] = frame.At(x, y);
        left_ = left;
        top_ = top;
        ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
        return Present({0, 0, kWidth, kHeight});
    }
    ~RawLayeredWindow() {
        if (hwnd_) DestroyWindow(hwnd_);
    }
    bool Present(RECT dirty) {
        POINT dst = {left_, top_}, src = {0, 0};
        SIZE size = {kWidth, kHeight};
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        UPDATELAYEREDWINDOWINFO info = {};
        info.cbSize = sizeof(info);
        info.pptDst = &dst;
        info.psize = &size;
        info.hdcSrc = surface_.DC();
        info.pptSrc = &src;
        info.pblend = &blend;
        info.dwFlags = ULW_ALPHA;
        info.prcDirty = &dirty;
        return UpdateLayeredWindowIndirect(hwnd_, &info) != FALSE;
    }

private:
    HWND hwnd_ = nullptr;
    CDibSection surface_;
    int left_ = 0, top_ = 0;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int blocks = argc > 1 ? _wtoi(argv[1]) : 15;
    if (blocks < 1) return 2;
    if (FAILED(CoInitialize(nullptr))) return 2;
    const std::wstring exe = ClientExe();
    UiPreparedImage bg;
    if (!LoadPackagePicture(exe, "loginBg.png", bg) || bg.bitmap.width != kWidth || bg.bitmap.height != kHeight) {
        fwprintf(stderr, L"hover_bench: no %dx%d loginBg.png in %ls\n", kWidth, kHeight, exe.c_str());
        return 2;
    }
    HMODULE client = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!client) {
        fwprintf(stderr, L"hover_bench: cannot load %ls\n", exe.c_str());
        return 2;
    }
    CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    CPaintManagerUI::SetResourceDll(client);
    CMicroClientConfig& cfg = Client().config;
    cfg.loginURL = L"about:blank";
    cfg.playGamekeyWord = L"client=";
    cfg.clientName = L"Orvanta hover";
    cfg.loginFrameSize = UiSize{kWidth, kHeight};
    cfg.loginWebRect = UiRect{570, 275, 1052, 640};
    cfg.miniRect = UiRect{933, 218, 980, 268};
    cfg.closeRect = UiRect{kCloseButton.left, kCloseButton.top, kCloseButton.right, kCloseButton.bottom};

    const RECT wa = WorkArea();
    MoveCursor(wa.left + 1, wa.bottom - 2);  // the real pointer stays off both windows
    RawLayeredWindow floor;
    if (!floor.Create(bg.bitmap, wa.left, wa.top)) {
        fwprintf(stderr, L"hover_bench: the floor's window failed\n");
        return 2;
    }
    CMicroClientLogin* login = GetMicroClientLogin();
    HWND window = login->Create(nullptr, kLoginCreationTitle, kLoginWindowStyle, 0, 0, 0, 0, 0);
    if (!window) {
        fwprintf(stderr, L"hover_bench: the login window failed\n");
        return 2;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    for (int i = 0; i < 20; ++i) {
        Pump();
        Sleep(10);
    }

    // The pointer on the button, or off it, and the repaint that follows.
    const LPARAM on =
        MAKELPARAM((kCloseButton.left + kCloseButton.right) / 2, (kCloseButton.top + kCloseButton.bottom) / 2);
    const LPARAM off = MAKELPARAM(20, 20);
    auto hover = [&](LPARAM at) {
        const double t0 = Now();
        SendMessageW(window, WM_MOUSEMOVE, 0, at);
        SendMessageW(window, WM_UI_REPAINT, 0, 0);
        return Now() - t0;
    };
    const RECT small = {kCloseButton.left, kCloseButton.top, kCloseButton.right, kCloseButton.bottom};
    const RECT whole = {0, 0, kWidth, kHeight};
    std::vector<double> wholeAll, smallAll, hoverAll;
    for (int block = 0; block < blocks; ++block) {
        std::vector<double> w, s, h;
        for (int i = 0; i < kPerBlock; ++i) {
            // Taking turns at going first.
            for (int turn = 0; turn < 3; ++turn) {
                switch ((turn + i) % 3) {
                case 0: {
                    const double t0 = Now();
                    floor.Present(whole);
                    w.push_back(Now() - t0);
                    break;
                }
                case 1: {
                    const double t0 = Now();
                    floor.Present(small);
                    s.push_back(Now() - t0);
                    break;
                }
                default:
                    h.push_back(hover(i % 2 ? off : on));
                    break;
                }
                Pump();
            }
        }
        const double bw = Median(w), bs = Median(s), bh = Median(h);
        wholeAll.push_back(bw);
        smallAll.push_back(bs);
        hoverAll.push_back(bh);
        wprintf(L"block whole=%.1f small=%.1f hover=%.1f\n", bw, bs, bh);
        fflush(stdout);
    }
    // What was timed must have reached the screen: the button looks different with
    // the pointer on it.
    POINT corner = {kCloseButton.left, kCloseButton.top};
    ClientToScreen(window, &corner);
    const RECT shown = {corner.x, corner.y, corner.x + kCloseButton.right - kCloseButton.left,
                        corner.y + kCloseButton.bottom - kCloseButton.top};
    hover(off);
    const std::vector<uint32_t> normal = ScreenPixels(shown);
    hover(on);
    const std::vector<uint32_t> hot = ScreenPixels(shown);
    DestroyWindow(window);
    if (normal.empty() || normal == hot) {
        fwprintf(stderr, L"hover_bench: the hover never changed the button on screen\n");
        return 1;
    }
    Pump();
    wprintf(L"hover on screen, %d blocks: whole present %.1f us, small present %.1f us (%.3f), hover %.1f us (%.3f)\n",
            blocks, Median(wholeAll), Median(smallAll), Median(smallAll) / Median(wholeAll), Median(hoverAll),
            Median(hoverAll) / Median(wholeAll));
    FreeLibrary(client);
    CoUninitialize();
    return 0;
}
