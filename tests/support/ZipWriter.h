// Zip archives for the tests: stored and deflated entries, no data descriptors, no
// extra fields, an optional archive comment. The writer reports where each record
// starts, so a test that needs a broken or odd archive writes a sound one and then
// changes the fields (or cuts the bytes) it wants.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/Bytes.h"

namespace testsupport {

constexpr uint16_t kZipStored = 0;
constexpr uint16_t kZipDeflated = 8;

struct ZipEntry {
    std::string name;
    Bytes data;  // the entry's contents, before compression
    uint16_t method = kZipDeflated;
};

struct ZipFile {
    Bytes bytes;
    std::vector<size_t> local;    // where each entry's local header starts
    std::vector<size_t> central;  // where each entry's central directory header starts
    size_t end = 0;               // where the end record starts
};

// Field offsets inside the three kinds of record.
namespace local_at {
constexpr size_t kMethod = 8, kCrc = 14, kCompressed = 18, kSize = 22, kNameLength = 26, kExtraLength = 28;
}  // namespace local_at
namespace central_at {
constexpr size_t kFlags = 8, kMethod = 10, kCrc = 16, kCompressed = 20, kSize = 24, kNameLength = 28, kExtraLength = 30,
                 kCommentLength = 32, kDisk = 34, kLocalOffset = 42;
}  // namespace central_at
namespace end_at {
constexpr size_t kDisk = 4, kDirectoryDisk = 6, kEntriesOnDisk = 8, kEntries = 10, kDirectorySize = 12,
                 kDirectoryOffset = 16, kCommentLength = 20;
}  // namespace end_at

// A raw deflate stream (no zlib header), as zip entries hold them.
Bytes RawDeflate(const Bytes& data);

ZipFile WriteZip(const std::vector<ZipEntry>& entries, const std::string& comment = std::string());

// Both headers of entry `i` tell the same story, as a crafted archive would.
void SetRecordedSize(ZipFile& zip, size_t i, uint32_t size);
void SetRecordedCrc(ZipFile& zip, size_t i, uint32_t crc);
void SetRecordedMethod(ZipFile& zip, size_t i, uint16_t method);

}  // namespace testsupport
