// Uncompressed BMP files for the tests: 24 bits a pixel, or 8 with a palette. Rows
// are stored bottom-up, as such files usually are, or top-down (a negative height
// in the header) when asked. Colours are 0xRRGGBB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/support/Bytes.h"

namespace testsupport {

// Where the header keeps the picture's width and height.
namespace bmp_at {
constexpr size_t kWidth = 18, kHeight = 22;
}  // namespace bmp_at

// rows[y] holds the colours of picture row y, top row first.
Bytes MakeBmp(const std::vector<std::vector<uint32_t>>& rows, bool topDown = false);

// One colour all over.
Bytes SolidBmp(uint32_t width, uint32_t height, uint32_t rgb);

// rows[y] lists the palette indices of picture row y, top row first.
Bytes MakePaletteBmp(const std::vector<std::vector<uint8_t>>& rows, const std::vector<uint32_t>& paletteRgb,
                     bool topDown = false);

// Makes the header claim another size over the same rows, as a lying file does.
void SetBmpClaimedSize(Bytes& bmp, uint32_t width, uint32_t height);

}  // namespace testsupport
