/*
 * Builds PNG files in memory by appending chunks to one byte string. AppendPngChunk frames each
 * chunk with its length and CRC. MakePng deflates all rows before it writes the head, because a
 * chunk's length comes ahead of its data.
 */
#include "tests/support/PngWriter.h"

#include <zlib.h>

namespace testsupport {

Bytes PngHead(uint32_t width, uint32_t height, uint8_t colorType, uint8_t bitDepth) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    AppendBe32(ihdr, width);
    AppendBe32(ihdr, height);
    ihdr.insert(ihdr.end(), {bitDepth, colorType, 0, 0, 0});  // compression, filter, interlace
    AppendPngChunk(png, "IHDR", ihdr);
    return png;
}

void AppendPngChunk(Bytes& png, const char* type, const Bytes& data) {
    AppendBe32(png, static_cast<uint32_t>(data.size()));
    const size_t body = png.size();  // the CRC covers the type and the data
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    AppendBe32(png, Crc32(png.data() + body, png.size() - body));
}

Bytes MakePng(uint32_t width, uint32_t height, uint8_t colorType, uint8_t bitDepth,
              const std::function<Bytes(uint32_t)>& row) {
    Bytes idat;
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) FixtureFailure("deflateInit");
    Bytes buffer(1 << 16);
    auto pump = [&](int flush) {
        // A full output buffer may mean that deflate has more to give, so the loop ends only when
        // a call leaves room. By then the input is used up too, and the caller's row can go.
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            if (deflate(&z, flush) == Z_STREAM_ERROR) FixtureFailure("deflate");
            idat.insert(idat.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
        } while (z.avail_out == 0);
    };
    for (uint32_t y = 0; y < height; ++y) {
        Bytes line = row(y);
        line.insert(line.begin(), 0);  // filter: none
        z.next_in = line.data();
        z.avail_in = static_cast<uInt>(line.size());
        pump(Z_NO_FLUSH);
    }
    // Runs even when height is 0, so IDAT still holds a complete zlib stream.
    pump(Z_FINISH);
    deflateEnd(&z);

    Bytes png = PngHead(width, height, colorType, bitDepth);
    AppendPngChunk(png, "IDAT", idat);
    AppendPngChunk(png, "IEND", {});
    return png;
}

}  // namespace testsupport
