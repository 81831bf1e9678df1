// pngdiff: compares two PNG files pixel by pixel (as 8-bit RGBA) and prints the
// largest difference of any channel and how many pixels differ at all.
//
//   pngdiff A.png B.png [MAX-CHANNEL-DIFFERENCE]
//
// Exit code 0 when the sizes match and no channel differs by more than the
// allowed amount (0 unless given), 1 when they differ, 2 when a file cannot be read.
#include <cstdio>
#include <cstdlib>
#include <memory>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace {

struct Image {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};
};

bool Load(const char* path, Image& img) {
    int n = 0;
    img.data.reset(stbi_load(path, &img.w, &img.h, &n, 4));
    if (!img.data) {
        std::fprintf(stderr, "pngdiff: cannot read %s as PNG\n", path);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: pngdiff A.png B.png [MAX-CHANNEL-DIFFERENCE]\n");
        return 2;
    }
    int allowed = 0;
    if (argc == 4) {
        char* end = nullptr;
        long v = std::strtol(argv[3], &end, 10);
        if (end == argv[3] || *end || v < 0 || v > 255) {
            std::fprintf(stderr, "pngdiff: the allowed difference is a number from 0 to 255\n");
            return 2;
        }
        allowed = static_cast<int>(v);
    }
    Image a, b;
    if (!Load(argv[1], a) || !Load(argv[2], b)) return 2;
    if (a.w != b.w || a.h != b.h) {
        std::printf("size differs: %dx%d against %dx%d\n", a.w, a.h, b.w, b.h);
        return 1;
    }
    const size_t pixels = static_cast<size_t>(a.w) * static_cast<size_t>(a.h);
    int maxDiff = 0;
    size_t differing = 0;
    for (size_t i = 0; i < pixels; ++i) {
        int pixelMax = 0;
        for (int c = 0; c < 4; ++c) {
            int d = std::abs(int(a.data.get()[i * 4 + c]) - int(b.data.get()[i * 4 + c]));
            if (d > pixelMax) pixelMax = d;
        }
        if (pixelMax > 0) ++differing;
        if (pixelMax > maxDiff) maxDiff = pixelMax;
    }
    std::printf("max channel difference %d, differing pixels %zu of %zu\n", maxDiff, differing, pixels);
    return maxDiff > allowed ? 1 : 0;
}
