/*
 * Builds a zip archive in memory in one forward pass: each entry's local header, name and packed
 * data, then the central directory, then the end record. WriteZip notes where every record starts,
 * because the directory and the end record need those offsets and the SetRecorded functions use
 * them later to find fields. Those functions change only what the two headers claim; the packed
 * data stays as it was.
 */
#include "tests/support/ZipWriter.h"

#include <zlib.h>

namespace testsupport {

namespace {

// Written low byte first, so 0x04034b50 stands in the file as 50 4B 03 04.
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint16_t kVersion = 20;
constexpr uint16_t kDate = 0x21;  // 1 January 1980, the format's first day

void AppendText(Bytes& out, const std::string& s) {
    out.insert(out.end(), s.begin(), s.end());
}

// What the local and the central header share, from the version needed on.
void AppendCommonFields(Bytes& out, const ZipEntry& entry, size_t packedSize) {
    AppendLe16(out, kVersion);
    AppendLe16(out, 0);  // flags
    AppendLe16(out, entry.method);
    AppendLe16(out, 0);  // time
    AppendLe16(out, kDate);
    // The CRC and the second size are those of the unpacked contents, even for a deflated entry;
    // only packedSize counts the bytes stored.
    AppendLe32(out, Crc32(entry.data));
    AppendLe32(out, static_cast<uint32_t>(packedSize));
    AppendLe32(out, static_cast<uint32_t>(entry.data.size()));
    AppendLe16(out, static_cast<uint32_t>(entry.name.size()));
    AppendLe16(out, 0);  // extra length
}

}  // namespace

Bytes RawDeflate(const Bytes& data) {
    z_stream s{};
    // Negative window bits make zlib write a bare deflate stream, without its header and checksum.
    if (deflateInit2(&s, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) FixtureFailure("deflateInit2");
    // deflateBound gives room for the worst case, so a single Z_FINISH call is enough.
    Bytes out(deflateBound(&s, static_cast<uLong>(data.size())));
    s.next_in = const_cast<Bytef*>(data.data());
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    if (result != Z_STREAM_END) FixtureFailure("deflate did not finish");
    return out;
}

ZipFile WriteZip(const std::vector<ZipEntry>& entries, const std::string& comment) {
    ZipFile zip;
    Bytes& b = zip.bytes;
    std::vector<size_t> packedSizes;
    for (const ZipEntry& entry : entries) {
        // With a method other than kZipDeflated the data goes in as it is, whatever number the
        // headers record.
        const Bytes packed = entry.method == kZipDeflated ? RawDeflate(entry.data) : entry.data;
        packedSizes.push_back(packed.size());
        zip.local.push_back(b.size());
        AppendLe32(b, kLocalSignature);
        AppendCommonFields(b, entry, packed.size());
        AppendText(b, entry.name);
        b.insert(b.end(), packed.begin(), packed.end());
    }
    const size_t directoryStart = b.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        zip.central.push_back(b.size());
        AppendLe32(b, kCentralSignature);
        AppendLe16(b, kVersion);  // made by
        AppendCommonFields(b, entries[i], packedSizes[i]);
        AppendLe16(b, 0);  // comment length
        AppendLe16(b, 0);  // disk
        AppendLe16(b, 0);  // internal attributes
        AppendLe32(b, 0);  // external attributes
        AppendLe32(b, static_cast<uint32_t>(zip.local[i]));
        AppendText(b, entries[i].name);
    }
    zip.end = b.size();
    AppendLe32(b, kEndSignature);
    AppendLe16(b, 0);  // this disk
    AppendLe16(b, 0);  // the directory's disk
    AppendLe16(b, static_cast<uint32_t>(entries.size()));
    AppendLe16(b, static_cast<uint32_t>(entries.size()));
    // For one stored entry "a" of 3 bytes the local record takes 30 + 1 + 3 = 34 bytes and the
    // central header 46 + 1 = 47: directoryStart is 34, end is 81 and the size written is 47.
    AppendLe32(b, static_cast<uint32_t>(zip.end - directoryStart));
    AppendLe32(b, static_cast<uint32_t>(directoryStart));
    AppendLe16(b, static_cast<uint32_t>(comment.size()));
    AppendText(b, comment);
    return zip;
}

void SetRecordedSize(ZipFile& zip, size_t i, uint32_t size) {
    PutLe32(zip.bytes, zip.local.at(i) + local_at::kSize, size);
    PutLe32(zip.bytes, zip.central.at(i) + central_at::kSize, size);
}

void SetRecordedCrc(ZipFile& zip, size_t i, uint32_t crc) {
    PutLe32(zip.bytes, zip.local.at(i) + local_at::kCrc, crc);
    PutLe32(zip.bytes, zip.central.at(i) + central_at::kCrc, crc);
}

void SetRecordedMethod(ZipFile& zip, size_t i, uint16_t method) {
    PutLe16(zip.bytes, zip.local.at(i) + local_at::kMethod, method);
    PutLe16(zip.bytes, zip.central.at(i) + central_at::kMethod, method);
}

}  // namespace testsupport
