/*
 * Builds BMP files in memory. Both makers take the width from the first row, write headers and
 * palette through BmpHeaders, then append the rows in file order, each padded to a multiple of
 * four bytes as the format requires. PictureRow decides that order, so it must agree with the sign
 * of the height in the header.
 */
#include "tests/support/BmpWriter.h"

namespace testsupport {

namespace {

constexpr uint32_t kHeadersSize = 14 + 40;  // file header, then BITMAPINFOHEADER
constexpr uint32_t kPixelsPerMetre = 2835;  // 72 dots an inch

// The two headers and the palette; rows of `stride` bytes follow.
Bytes BmpHeaders(uint32_t width, uint32_t height, bool topDown, uint16_t bitCount, uint32_t stride,
                 const std::vector<uint32_t>& paletteRgb) {
    // Pixels start after the palette, at 4 bytes a colour: two colours give 54 + 8 = 62.
    const uint32_t offset = kHeadersSize + 4 * static_cast<uint32_t>(paletteRgb.size());
    Bytes bmp = {'B', 'M'};
    AppendLe32(bmp, offset + stride * height);  // file size
    AppendLe32(bmp, 0);
    AppendLe32(bmp, offset);
    AppendLe32(bmp, 40);
    AppendLe32(bmp, width);
    // Negation wraps in unsigned arithmetic: a height of 2 is stored as 0xFFFFFFFE, which reads as
    // -2.
    AppendLe32(bmp, topDown ? 0u - height : height);  // positive: bottom-up
    AppendLe16(bmp, 1);                               // planes
    AppendLe16(bmp, bitCount);
    AppendLe32(bmp, 0);  // no compression
    AppendLe32(bmp, stride * height);
    AppendLe32(bmp, kPixelsPerMetre);
    AppendLe32(bmp, kPixelsPerMetre);
    AppendLe32(bmp, static_cast<uint32_t>(paletteRgb.size()));
    AppendLe32(bmp, 0);  // every colour matters
    for (uint32_t rgb : paletteRgb) {
        bmp.push_back(static_cast<uint8_t>(rgb));        // blue
        bmp.push_back(static_cast<uint8_t>(rgb >> 8));   // green
        bmp.push_back(static_cast<uint8_t>(rgb >> 16));  // red
        bmp.push_back(0);
    }
    return bmp;
}

// Which picture row the file stores as its row `fileRow`.
size_t PictureRow(size_t fileRow, size_t height, bool topDown) {
    // With 3 rows stored bottom-up, file row 0 is picture row 2.
    return topDown ? fileRow : height - 1 - fileRow;
}

}  // namespace

// Needs at least one row, or at(0) throws. The rows must all be as wide as the first, because
// stride and padding come from it.
Bytes MakeBmp(const std::vector<std::vector<uint32_t>>& rows, bool topDown) {
    const uint32_t width = static_cast<uint32_t>(rows.at(0).size());
    const uint32_t height = static_cast<uint32_t>(rows.size());
    // Three pixels take 9 bytes, rounded up to 12, so each row ends in 3 zero bytes.
    const uint32_t stride = (width * 3 + 3) & ~3u;
    Bytes bmp = BmpHeaders(width, height, topDown, 24, stride, {});
    for (size_t i = 0; i < height; ++i) {
        const std::vector<uint32_t>& row = rows[PictureRow(i, height, topDown)];
        for (uint32_t rgb : row) {
            bmp.push_back(static_cast<uint8_t>(rgb));
            bmp.push_back(static_cast<uint8_t>(rgb >> 8));
            bmp.push_back(static_cast<uint8_t>(rgb >> 16));
        }
        bmp.insert(bmp.end(), stride - width * 3, 0);
    }
    return bmp;
}

Bytes SolidBmp(uint32_t width, uint32_t height, uint32_t rgb) {
    return MakeBmp(std::vector<std::vector<uint32_t>>(height, std::vector<uint32_t>(width, rgb)));
}

// Rows must be of equal width here too. Indices are not checked against the palette.
Bytes MakePaletteBmp(const std::vector<std::vector<uint8_t>>& rows, const std::vector<uint32_t>& paletteRgb,
                     bool topDown) {
    const uint32_t width = static_cast<uint32_t>(rows.at(0).size());
    const uint32_t height = static_cast<uint32_t>(rows.size());
    const uint32_t stride = (width + 3) & ~3u;
    Bytes bmp = BmpHeaders(width, height, topDown, 8, stride, paletteRgb);
    for (size_t i = 0; i < height; ++i) {
        const std::vector<uint8_t>& row = rows[PictureRow(i, height, topDown)];
        bmp.insert(bmp.end(), row.begin(), row.end());
        bmp.insert(bmp.end(), stride - width, 0);
    }
    return bmp;
}

// Only these two fields change; the file size, image size and rows stay as built. The height goes
// in as given, so the caller supplies any negative form.
void SetBmpClaimedSize(Bytes& bmp, uint32_t width, uint32_t height) {
    PutLe32(bmp, bmp_at::kWidth, width);
    PutLe32(bmp, bmp_at::kHeight, height);
}

}  // namespace testsupport
