#include "skin/core/ZipPackage.h"

#include <new>

#include <zlib.h>

#include "skin/core/UiChars.h"

namespace {

// Record signatures and fixed sizes of the PKWARE zip format.
constexpr uint32_t kLocalHeaderSig = 0x04034b50;
constexpr uint32_t kCentralHeaderSig = 0x02014b50;
constexpr uint32_t kEndRecordSig = 0x06054b50;
constexpr uint64_t kLocalHeaderSize = 30;
constexpr uint64_t kCentralHeaderSize = 46;
constexpr uint64_t kEndRecordSize = 22;
// The end record may be followed by a comment of up to 65,535 bytes.
constexpr uint64_t kEndRecordSearch = kEndRecordSize + 0xFFFF;

constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;
constexpr uint16_t kFlagEncrypted = 0x0001;

// Each 2-bit pair of deflate input (the shortest length code plus the shortest
// distance code) yields at most 258 bytes, so no stream of n bytes inflates to more
// than n * 1032 bytes. A recorded size beyond that is a lie we can refuse before
// allocating anything.
constexpr uint64_t kMaxDeflateRatio = uint64_t{8} / 2 * 258;

uint16_t Get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// The lookup key: backslashes become slashes and ASCII capitals become small letters.
// Bytes of 0x80 and above (the lead and trail bytes of the ANSI code page) stay as
// they are, so only ASCII letters fold.
std::string MakeKey(const std::string& name) {
    std::string key(name);
    for (char& c : key) {
        if (c == '\\') {
            c = '/';
        } else {
            c = UiAsciiLower(c);
        }
    }
    return key;
}

uint32_t Crc32(const std::vector<uint8_t>& bytes) {
    // Entry sizes are 32-bit values, so the whole buffer fits one uInt run.
    uLong crc = crc32(0L, Z_NULL, 0);
    if (!bytes.empty()) crc = crc32(crc, bytes.data(), static_cast<uInt>(bytes.size()));
    return static_cast<uint32_t>(crc);
}

const std::string kNoName;

}  // namespace

bool CZipPackage::Open(const uint8_t* data, size_t size) {
    Close();
    if (data == nullptr) return false;
    bool parsed = false;
    try {
        parsed = ParseDirectory(data, size);
    } catch (const std::bad_alloc&) {
        parsed = false;
    }
    if (!parsed) {
        Close();
        return false;
    }
    m_data = data;
    m_size = size;
    return true;
}

void CZipPackage::Close() {
    m_data = nullptr;
    m_size = 0;
    m_directoryOffset = 0;
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_index.clear();
}

namespace {

// What the end record says of the central directory.
struct EndRecord {
    uint16_t entryCount = 0;
    uint32_t directorySize = 0;
    uint32_t directoryOffset = 0;
};

// Whether the end record at `pos` holds together. One that does not may be comment
// bytes that happen to look like a signature, so the search goes on further back.
// These checks are cheap: a tail full of false signatures costs little. 0xFFFF and
// 0xFFFFFFFF point to Zip64 records, which the skin never needs; spanned archives
// are not read either.
bool ReadEndRecord(const uint8_t* data, uint64_t total, uint64_t pos, EndRecord& record) {
    const uint8_t* end = data + pos;
    if (Get32(end) != kEndRecordSig) return false;
    const uint64_t commentLength = Get16(end + 20);
    if (pos + kEndRecordSize + commentLength > total) return false;  // a truncated comment
    const uint16_t disk = Get16(end + 4);
    const uint16_t directoryDisk = Get16(end + 6);
    const uint16_t entriesOnDisk = Get16(end + 8);
    record.entryCount = Get16(end + 10);
    record.directorySize = Get32(end + 12);
    record.directoryOffset = Get32(end + 16);
    if (record.entryCount == 0xFFFF || record.directorySize == 0xFFFFFFFFu || record.directoryOffset == 0xFFFFFFFFu)
        return false;
    if (disk != 0 || directoryDisk != 0 || entriesOnDisk != record.entryCount) return false;
    if (static_cast<uint64_t>(record.directoryOffset) + record.directorySize > pos) return false;
    // Each entry takes at least a fixed header, which bounds the count before
    // anything is allocated.
    if (static_cast<uint64_t>(record.entryCount) * kCentralHeaderSize > record.directorySize) return false;
    return record.entryCount == 0 || Get32(data + record.directoryOffset) == kCentralHeaderSig;
}

}  // namespace

bool CZipPackage::ParseDirectory(const uint8_t* data, size_t size) {
    // All offset arithmetic is done in 64 bits: the sum of two 32-bit archive fields
    // cannot wrap there, whatever the width of size_t.
    const uint64_t total = size;
    if (total < kEndRecordSize) return false;
    const uint64_t lowest = total > kEndRecordSearch ? total - kEndRecordSearch : 0;
    for (uint64_t pos = total - kEndRecordSize + 1; pos-- > lowest;) {
        EndRecord record;
        if (!ReadEndRecord(data, total, pos, record)) continue;
        // From here on this record is the one; a directory that does not parse fails
        // the archive rather than sending the search on (which could cost a full parse
        // per false signature).
        return ReadDirectory(data, record.directoryOffset, record.directorySize, record.entryCount);
    }
    return false;
}

bool CZipPackage::ReadDirectory(const uint8_t* data, uint32_t offset, uint32_t size, uint16_t entryCount) {
    m_directoryOffset = offset;
    m_entries.reserve(entryCount);
    const uint64_t directoryEnd = static_cast<uint64_t>(offset) + size;
    uint64_t at = offset;
    for (uint32_t i = 0; i < entryCount; ++i) {
        if (!ReadCentralHeader(data, directoryEnd, at)) return false;
    }
    return true;
}

bool CZipPackage::ReadCentralHeader(const uint8_t* data, uint64_t directoryEnd, uint64_t& at) {
    if (at + kCentralHeaderSize > directoryEnd) return false;
    const uint8_t* h = data + at;
    if (Get32(h) != kCentralHeaderSig) return false;
    Entry e;
    e.flags = Get16(h + 8);
    e.method = Get16(h + 10);
    e.crc = Get32(h + 16);
    e.compressedSize = Get32(h + 20);
    e.size = Get32(h + 24);
    const uint64_t nameLength = Get16(h + 28);
    const uint64_t extraLength = Get16(h + 30);
    const uint64_t commentLength = Get16(h + 32);
    const uint16_t startDisk = Get16(h + 34);
    e.localOffset = Get32(h + 42);
    if (e.compressedSize == 0xFFFFFFFFu || e.size == 0xFFFFFFFFu || e.localOffset == 0xFFFFFFFFu || startDisk != 0)
        return false;
    const uint64_t recordEnd = at + kCentralHeaderSize + nameLength + extraLength + commentLength;
    if (recordEnd > directoryEnd) return false;
    // A local header that cannot fit before the directory marks a broken archive.
    if (static_cast<uint64_t>(e.localOffset) + kLocalHeaderSize > m_directoryOffset) return false;
    e.name.assign(reinterpret_cast<const char*>(h + kCentralHeaderSize), static_cast<size_t>(nameLength));
    m_index.emplace(MakeKey(e.name), m_entries.size());
    m_entries.push_back(std::move(e));
    at = recordEnd;
    return true;
}

bool CZipPackage::Find(const std::string& name, size_t* index) const {
    if (!IsOpen() || name.size() > kMaxNameLength) return false;
    const auto it = m_index.find(MakeKey(name));
    if (it == m_index.end()) return false;
    if (index) *index = it->second;
    return true;
}

const std::string& CZipPackage::GetEntryName(size_t index) const {
    return index < m_entries.size() ? m_entries[index].name : kNoName;
}

uint32_t CZipPackage::GetEntrySize(size_t index) const {
    return index < m_entries.size() ? m_entries[index].size : 0;
}

bool CZipPackage::ReadEntry(size_t index, std::vector<uint8_t>& out, size_t maxSize) const {
    out.clear();
    if (!IsOpen() || index >= m_entries.size()) return false;
    const Entry& e = m_entries[index];
    if (e.size > maxSize) return false;
    if ((e.flags & kFlagEncrypted) != 0) return false;
    if (e.method == kMethodStored) {
        if (e.compressedSize != e.size) return false;
    } else if (e.method == kMethodDeflated) {
        if (e.size > static_cast<uint64_t>(e.compressedSize) * kMaxDeflateRatio) return false;
    } else {
        return false;
    }

    // The central directory's sizes are authoritative (the local copy may be zero
    // when the writer streamed the entry); only the local name and extra lengths are
    // taken from the local header, to find where the data begins.
    const uint64_t local = e.localOffset;
    if (local + kLocalHeaderSize > m_directoryOffset) return false;
    const uint8_t* h = m_data + local;
    if (Get32(h) != kLocalHeaderSig) return false;
    const uint64_t dataStart = local + kLocalHeaderSize + Get16(h + 26) + Get16(h + 28);
    if (dataStart + e.compressedSize > m_directoryOffset) return false;
    const uint8_t* src = m_data + dataStart;

    bool ok = false;
    try {
        if (e.method == kMethodStored) {
            out.assign(src, src + e.compressedSize);
            ok = true;
        } else {
            ok = Inflate(e, src, out);
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (ok && Crc32(out) != e.crc) ok = false;
    if (!ok) {
        out.clear();
        out.shrink_to_fit();
    }
    return ok;
}

bool CZipPackage::Inflate(const Entry& e, const uint8_t* src, std::vector<uint8_t>& out) const {
    // The output buffer is exactly the recorded size; inflation can never write past
    // it, so a stream that holds more than it claims costs no more memory than an
    // honest one.
    out.resize(e.size);
    uint8_t probe = 0;

    z_stream s{};
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK) return false;
    s.next_in = const_cast<Bytef*>(src);
    s.avail_in = static_cast<uInt>(e.compressedSize);
    // zlib refuses a null output pointer even for an empty run.
    s.next_out = e.size != 0 ? out.data() : &probe;
    s.avail_out = static_cast<uInt>(e.size);

    int rc = inflate(&s, Z_FINISH);
    if (rc != Z_STREAM_END && rc != Z_DATA_ERROR && rc != Z_MEM_ERROR && s.avail_out == 0) {
        // The buffer is full but the stream has not ended: it either ends right here
        // or holds more than recorded. One spare byte tells which.
        s.next_out = &probe;
        s.avail_out = 1;
        rc = inflate(&s, Z_FINISH);
        if (s.avail_out == 0) rc = Z_BUF_ERROR;
    }
    const bool ok = rc == Z_STREAM_END && s.total_out == e.size;
    inflateEnd(&s);
    return ok;
}

bool CZipPackage::ReadFile(const std::string& name, std::vector<uint8_t>& out, size_t maxSize) const {
    size_t index = 0;
    if (!Find(name, &index)) {
        out.clear();
        return false;
    }
    return ReadEntry(index, out, maxSize);
}

bool ReadLayoutEntry(const CZipPackage& package, const std::string& name, std::vector<uint8_t>& out) {
    size_t index = 0;
    if (!package.Find(name, &index) || package.GetEntrySize(index) == 0) {
        out.clear();
        return false;
    }
    return package.ReadEntry(index, out, kMaxLayoutBytes);
}
