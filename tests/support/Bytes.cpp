/*
 * Writes and reads integers byte by byte, so the result does not depend on the host's byte order.
 * The Append functions grow the buffer; the Put and Get ones work in place through at, which
 * checks the range.
 */
#include "tests/support/Bytes.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>

namespace testsupport {

// Keeps the low 16 bits: 0x12345 is stored as 45 23.
void AppendLe16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void AppendLe32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void AppendBe32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutLe16(Bytes& b, size_t at, uint16_t v) {
    b.at(at) = static_cast<uint8_t>(v);
    b.at(at + 1) = static_cast<uint8_t>(v >> 8);
}

void PutLe32(Bytes& b, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetLe32(const Bytes& b, size_t at) {
    uint32_t v = 0;
    // Widened before the shift, since a byte would promote to int and the top one could reach its
    // sign bit.
    for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b.at(at + i)) << (8 * i);
    return v;
}

// The inner call supplies zlib's starting value.
uint32_t Crc32(const uint8_t* data, size_t size) {
    // zlib takes at most 4 GiB a call; the tests' files are far smaller.
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(size)));
}

void FixtureFailure(const char* what) {
    std::fprintf(stderr, "test fixture: %s\n", what);
    std::abort();
}

}  // namespace testsupport
