// Launch to first frame, as a player meets it: the time from starting the client
// to the moment its login window shows its own pixels on screen, against the same
// for launch_floor.exe, a program that shows one ready frame of the same size.
// Both are started and watched alike, taking turns (client, floor, floor, client,
// ...), after one start of each that is not counted.
//
//   launch_bench [STARTS]     (default 15 of each)
//
// Watching: the screen rows of the window where the login picture is opaque and
// away from the login page and the buttons are read back until every such pixel
// equals the picture's. Prints one line per start ("client 412.3", "floor 130.1")
// and a summary; exits non-zero when a start never shows its frame.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/Harness.h"

using namespace e2e;

namespace {

constexpr int kWidth = 1158, kHeight = 730;
constexpr DWORD kShowLimitMs = 30000;

struct Row {
    int y;
    std::vector<int> xs;         // opaque picture pixels on this row
    std::vector<uint32_t> want;  // their colours (0x00RRGGBB)
};

// The picture's opaque pixels away from the login page's rectangle and the buttons,
// on a few whole rows of the window.
std::vector<Row> SampleRows(const UiBitmap& bg) {
    std::vector<Row> rows;
    for (int y = 5; y < kHeight; y += 37) {
        Row row{y, {}, {}};
        for (int x = 0; x < kWidth; ++x) {
            if (!InLoginArtwork(x, y)) continue;
            const uint32_t px = bg.At(x, y);
            if (px >> 24 != 255) continue;
            row.xs.push_back(x);
            row.want.push_back(px & 0xFFFFFF);
        }
        if (row.xs.size() >= 200) rows.push_back(std::move(row));
    }
    // The fullest rows of the top, middle and bottom of the window.
    std::vector<Row> chosen;
    for (int band = 0; band < 3; ++band) {
        const Row* best = nullptr;
        for (const Row& r : rows) {
            if (r.y * 3 / kHeight != band) continue;
            if (!best || r.xs.size() > best->xs.size()) best = &r;
        }
        if (best) chosen.push_back(*best);
    }
    return chosen;
}

// The share of the sampled pixels that the screen shows as the picture has them;
// -1 when the screen cannot be read.
double ShownShare(const std::vector<Row>& rows, int left, int top) {
    size_t matching = 0, total = 0;
    for (const Row& r : rows) {
        RECT rc = {left, top + r.y, left + kWidth, top + r.y + 1};
        std::vector<uint32_t> px = ScreenPixels(rc);
        if (px.size() != static_cast<size_t>(kWidth)) return -1;
        for (size_t i = 0; i < r.xs.size(); ++i) matching += px[r.xs[i]] == r.want[i];
        total += r.xs.size();
    }
    return total ? static_cast<double>(matching) / static_cast<double>(total) : -1;
}

double Now(const LARGE_INTEGER& frequency) {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// One start: milliseconds from CreateProcess to the frame on screen, or -1.
double TimeStart(const std::wstring& exe, const std::wstring& arguments, const std::vector<Row>& rows, int left,
                 int top, const LARGE_INTEGER& frequency) {
    // No window of an earlier start is left.
    const auto gone = [&] {
        const double share = ShownShare(rows, left, top);
        return share >= 0 && share < 0.5;
    };
    if (!WaitUntil(gone, 10000)) {
        fwprintf(stderr, L"launch_bench: an earlier window is still on screen\n");
        return -1;
    }
    ClientProcess process;
    const double start = Now(frequency);
    if (!process.Start(exe, arguments)) {
        fwprintf(stderr, L"launch_bench: cannot start %ls\n", exe.c_str());
        return -1;
    }
    double shown = -1;
    while (Now(frequency) - start < kShowLimitMs) {
        if (ShownShare(rows, left, top) == 1.0) {
            shown = Now(frequency) - start;
            break;
        }
        if (!process.Running()) break;
        Sleep(1);
    }
    process.Kill();
    process.WaitExit(10000);
    if (shown < 0) fwprintf(stderr, L"launch_bench: %ls never showed its frame\n", exe.c_str());
    return shown;
}

struct Summary {
    double median, min, max;
};

Summary Summarize(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {median, v.front(), v.back()};
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int starts = argc > 1 ? _wtoi(argv[1]) : 15;
    if (starts < 1) return 2;
    const std::wstring client = ClientExe(), floor = BesideDriver(L"launch_floor.exe");

    UiPreparedImage bg;
    if (!LoadPackagePicture(client, "loginBg.png", bg) || bg.bitmap.width != kWidth || bg.bitmap.height != kHeight) {
        fwprintf(stderr, L"launch_bench: no %dx%d loginBg.png in %ls\n", kWidth, kHeight, client.c_str());
        return 2;
    }
    const std::vector<Row> rows = SampleRows(bg.bitmap);
    if (rows.size() < 3) {
        fwprintf(stderr, L"launch_bench: too few opaque rows in the picture\n");
        return 2;
    }

    // The floor's frame: the picture, premultiplied, as the window kit hands it over.
    wchar_t tmp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, tmp);
    const std::wstring frame = std::wstring(tmp) + L"orvanta-launch-frame.bin";
    {
        FILE* f = _wfopen(frame.c_str(), L"wb");
        const int32_t size[2] = {kWidth, kHeight};
        bool ok = f && fwrite(size, sizeof(size), 1, f) == 1;
        for (int y = 0; ok && y < kHeight; ++y) {
            std::vector<uint32_t> line(kWidth);
            for (int x = 0; x < kWidth; ++x) line[x] = bg.bitmap.At(x, y);
            ok = fwrite(line.data(), sizeof(uint32_t), line.size(), f) == line.size();
        }
        if (f) fclose(f);
        if (!ok) {
            fwprintf(stderr, L"launch_bench: cannot write %ls\n", frame.c_str());
            return 2;
        }
    }

    const RECT wa = WorkArea();
    const int left = (wa.left + wa.right) / 2 - kWidth / 2, top = (wa.top + wa.bottom) / 2 - kHeight / 2;
    MoveCursor(wa.left + 1, wa.bottom - 2);  // away from the buttons, whose faces change under it
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);

    std::vector<double> clientMs, floorMs;
    for (int round = -1; round < starts; ++round) {
        const bool clientFirst = round < 0 || round % 2 == 0;
        double c = -1, f = -1;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == clientFirst) c = TimeStart(client, L"", rows, left, top, frequency);
            else f = TimeStart(floor, L"\"" + frame + L"\"", rows, left, top, frequency);
        }
        if (c < 0 || f < 0) return 1;
        if (round < 0) continue;  // the first start of each warms the system's caches
        clientMs.push_back(c);
        floorMs.push_back(f);
        wprintf(L"client %.1f\nfloor %.1f\n", c, f);
        fflush(stdout);
    }
    DeleteFileW(frame.c_str());
    const Summary c = Summarize(clientMs), f = Summarize(floorMs);
    wprintf(
        L"launch to first frame, %d starts each: client median %.1f ms (%.1f..%.1f), "
        L"floor median %.1f ms (%.1f..%.1f), ratio of medians %.2f\n",
        starts, c.median, c.min, c.max, f.median, f.min, f.max, c.median / f.median);
    return 0;
}
