// PNG files for the tests, chunk by chunk: the head (signature and IHDR), then
// whatever chunks a test wants, or a whole picture made from its rows. A test that
// needs a file the decoder must refuse builds it from these pieces and then adds,
// cuts or changes bytes.
#pragma once

#include <cstdint>
#include <functional>

#include "tests/support/Bytes.h"

namespace testsupport {

// The signature and the IHDR chunk (no interlace).
Bytes PngHead(uint32_t width, uint32_t height, uint8_t colorType, uint8_t bitDepth);

// A chunk: its length, the four letters of `type`, `data` and their CRC.
void AppendPngChunk(Bytes& png, const char* type, const Bytes& data);

// A whole PNG: the head, one IDAT chunk and IEND. row(y) gives the bytes of picture
// row y without its filter byte (every row is written unfiltered); it is called once
// a row, from the top. Rows are deflated as they come, so a large picture of blank
// rows stays small.
Bytes MakePng(uint32_t width, uint32_t height, uint8_t colorType, uint8_t bitDepth,
              const std::function<Bytes(uint32_t)>& row);

}  // namespace testsupport
