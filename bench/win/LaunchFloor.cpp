// The floor of the launch measurement: the least a program can do to put a
// window of the login window's size on screen with one ready frame. It reads the
// frame (written by launch_bench: int32 width, int32 height, then premultiplied
// BGRA pixels, top-down), makes a layered pop-up window centred on the work area as
// the login window is, presents the frame once and waits to be ended.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

bool ReadFrame(const wchar_t* path, int& width, int& height, std::vector<uint32_t>& pixels) {
    FILE* f = _wfopen(path, L"rb");
    if (!f) return false;
    int32_t size[2] = {};
    bool ok =
        fread(size, sizeof(size), 1, f) == 1 && size[0] > 0 && size[1] > 0 && size[0] <= 16384 && size[1] <= 16384;
    if (ok) {
        width = size[0];
        height = size[1];
        pixels.resize(static_cast<size_t>(width) * height);
        ok = fread(pixels.data(), sizeof(uint32_t), pixels.size(), f) == pixels.size();
    }
    fclose(f);
    return ok;
}

LRESULT CALLBACK FloorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    // The one argument, the frame's path, may come in quotes.
    std::wstring path(commandLine);
    if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"') path = path.substr(1, path.size() - 2);
    if (!ReadFrame(path.c_str(), width, height, pixels)) return 2;

    WNDCLASSW wc = {};
    wc.lpfnWndProc = FloorProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"OrvantaLaunchFloor";
    if (!RegisterClassW(&wc)) return 3;
    RECT wa = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
    const int left = (wa.left + wa.right) / 2 - width / 2, top = (wa.top + wa.bottom) / 2 - height / 2;
    HWND hwnd = CreateWindowExW(WS_EX_LAYERED, wc.lpszClassName, L"floor", WS_POPUP, left, top, width, height, nullptr,
                                nullptr, instance, nullptr);
    if (!hwnd) return 4;

    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dc || !dib) return 5;
    CopyMemory(bits, pixels.data(), pixels.size() * sizeof(uint32_t));
    HGDIOBJ old = SelectObject(dc, dib);
    POINT dst = {left, top}, src = {0, 0};
    SIZE size = {width, height};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ShowWindow(hwnd, SW_SHOWNORMAL);
    if (!UpdateLayeredWindow(hwnd, nullptr, &dst, &size, dc, &src, 0, &blend, ULW_ALPHA)) return 6;

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
    return 0;
}
