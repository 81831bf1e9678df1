// The skin package: a zip archive held in memory, read in place.
//
// The package bytes belong to the caller (the process-wide copy of the executable's
// package resource) and must outlive the open package; entries are read straight
// from them. Every field of the archive is treated as untrusted: a truncated or
// damaged package makes Open or a read fail, never read outside the buffer, and a
// read never allocates more than the entry's recorded size, which the caller caps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Largest layout file the windows accept.
constexpr size_t kMaxLayoutBytes = size_t{4} * 1024 * 1024;
// Largest picture the windows decode from the package.
constexpr size_t kMaxPictureBytes = size_t{64} * 1024 * 1024;

class CZipPackage {
public:
    // A name of kMaxNameLength + 1 bytes or more is never found.
    static constexpr size_t kMaxNameLength = 255;

    CZipPackage() = default;
    CZipPackage(const CZipPackage&) = delete;
    CZipPackage& operator=(const CZipPackage&) = delete;

    // Parses the central directory of the archive in [data, data + size) and keeps
    // `data`. Any previously open archive is closed first. Returns false (and stays
    // closed) for anything that is not a sane single-disk zip without Zip64 records.
    bool Open(const uint8_t* data, size_t size);
    void Close();
    bool IsOpen() const { return m_data != nullptr; }
    // True when the package is open and was opened from exactly this buffer.
    bool IsOpenOn(const uint8_t* data) const { return m_data != nullptr && m_data == data; }

    // Finds an entry by name given as narrow (ANSI code page) bytes. Backslashes and
    // forward slashes are the same, ASCII letters compare without regard to case,
    // and names of more than kMaxNameLength bytes are never found. When several
    // entries share a name the first in the directory wins. `index` may be null.
    bool Find(const std::string& name, size_t* index) const;

    size_t GetEntryCount() const { return m_entries.size(); }
    // The name as stored in the archive; empty for an index out of range.
    const std::string& GetEntryName(size_t index) const;
    // The recorded uncompressed size; 0 for an index out of range.
    uint32_t GetEntrySize(size_t index) const;

    // Reads an entry whole into `out`. Fails, with `out` left empty, when the recorded
    // size exceeds `maxSize`, the entry is encrypted or neither stored nor deflated,
    // its local header or data lie outside the archive, the data does not inflate to
    // exactly the recorded size, or the CRC-32 does not match.
    bool ReadEntry(size_t index, std::vector<uint8_t>& out, size_t maxSize) const;
    // Find followed by ReadEntry.
    bool ReadFile(const std::string& name, std::vector<uint8_t>& out, size_t maxSize) const;

private:
    struct Entry {
        std::string name;
        uint32_t crc = 0;
        uint32_t compressedSize = 0;
        uint32_t size = 0;
        uint32_t localOffset = 0;
        uint16_t method = 0;
        uint16_t flags = 0;
    };

    bool ParseDirectory(const uint8_t* data, size_t size);
    // The directory's entries, as the end record places and counts them.
    bool ReadDirectory(const uint8_t* data, uint32_t offset, uint32_t size, uint16_t entryCount);
    // One entry's header at `at`, moving `at` past it; false for a broken one.
    bool ReadCentralHeader(const uint8_t* data, uint64_t directoryEnd, uint64_t& at);
    bool Inflate(const Entry& entry, const uint8_t* src, std::vector<uint8_t>& out) const;

    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    // Local headers and entry data must lie before the central directory.
    uint64_t m_directoryOffset = 0;
    std::vector<Entry> m_entries;
    // Lookup key (folded case, forward slashes) -> first entry with that key.
    std::unordered_map<std::string, size_t> m_index;
};

// Reads a layout file from the package: fails when the entry is missing, empty,
// larger than kMaxLayoutBytes, or does not read back intact.
bool ReadLayoutEntry(const CZipPackage& package, const std::string& name, std::vector<uint8_t>& out);
