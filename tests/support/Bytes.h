// Byte strings and the numbers the tests' file writers put in them. A test that
// needs a damaged file writes a sound one and changes a field in place with the
// same helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

using Bytes = std::vector<uint8_t>;

// Appended at the end.
void AppendLe16(Bytes& out, uint32_t v);
void AppendLe32(Bytes& out, uint32_t v);
void AppendBe32(Bytes& out, uint32_t v);

// Written over the bytes at `at`, which must be there already.
void PutLe16(Bytes& b, size_t at, uint16_t v);
void PutLe32(Bytes& b, size_t at, uint32_t v);
uint32_t GetLe32(const Bytes& b, size_t at);

// The CRC-32 that zip entries and PNG chunks record.
uint32_t Crc32(const uint8_t* data, size_t size);
inline uint32_t Crc32(const Bytes& data) {
    return Crc32(data.data(), data.size());
}

// A fixture that cannot be made (zlib refused): the test cannot mean anything, so
// the program stops with the reason.
[[noreturn]] void FixtureFailure(const char* what);

}  // namespace testsupport
