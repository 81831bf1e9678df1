/*
 * Checks that CZipPackage finds and reads entries of a zip archive held in memory, and that
 * damaged, cut or dishonest archives fail with an emptied buffer instead of wrong bytes. WriteZip
 * builds an archive and reports where its records start, so a test can patch single fields before
 * it calls Open and then looks up or reads entries. Buffers are often filled with "stale" first,
 * which shows whether a call really replaced or cleared them. A replaced global operator new,
 * switched on by AllocationWatch, measures how much memory a read asks for.
 */
#include "skin/core/ZipPackage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/ZipWriter.h"

// ---------------------------------------------------------------------------
// Allocation watch: the reader must never allocate more than an entry's recorded
// size, whatever the compressed stream holds. Every operator new of this program
// goes through here; while a watch is alive the largest single request is kept.
// ---------------------------------------------------------------------------
namespace {
// Both variables are atomic because operator new can run on any thread. They are initialized at
// compile time, so allocations made before main find them ready.
std::atomic<bool> g_watching{false};
// Keeps the largest single request, not a sum: requests of 12 and 40 bytes leave 40. The value
// stays after a watch ends, until the next one resets it.
std::atomic<size_t> g_largestRequest{0};
}  // namespace

// Kept out of line: once inlined, GCC pairs the inner malloc/free against the
// operators themselves and reports a mismatch that is not there.
__attribute__((noinline)) void* operator new(std::size_t size) {
    if (g_watching.load(std::memory_order_relaxed)) {
        size_t seen = g_largestRequest.load(std::memory_order_relaxed);
        // Raises the maximum without a lock. A failed exchange loads the current value into seen,
        // so the loop goes on only while this size is still larger. If another thread has stored
        // 100 meanwhile, a request of 80 simply leaves.
        while (size > seen && !g_largestRequest.compare_exchange_weak(seen, size)) {
        }
    }
    // malloc(0) may return null, which would look like exhausted memory here, while operator new
    // has to return a non-null pointer even for size 0. A zero size is therefore requested as 1.
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
// The operator new above takes its memory from malloc, so both forms of delete have to give it
// back with free. The default array forms forward to these operators, so new[] is measured as
// well.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Records for as long as it lives. There is one shared flag and one shared maximum, so watches
// must not be nested: an inner one would reset the outer one's maximum, and its end would stop the
// recording for both. Requests from all threads count.
class AllocationWatch {
public:
    AllocationWatch() {
        // Reset before the flag goes up. The other way round, a request arriving in between would
        // be recorded and then wiped out.
        g_largestRequest = 0;
        g_watching = true;
    }
    ~AllocationWatch() { g_watching = false; }
    size_t Largest() const { return g_largestRequest.load(); }
};

// ---------------------------------------------------------------------------
// Archives come from the tests' zip writer, which says where each record starts
// so single fields can be damaged.
// ---------------------------------------------------------------------------

using namespace testsupport;

// Copies the characters without a terminating zero, so Text("x") is one byte long. A literal is
// cut at its first zero byte on its way into std::string.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Deterministic bytes that deflate cannot shrink.
Bytes Noise(size_t n, uint32_t seed) {
    Bytes out(n);
    for (uint8_t& b : out) {
        // A linear congruential step; unsigned arithmetic wraps modulo 2^32, so the same n and
        // seed give the same bytes on every run.
        seed = seed * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator have short periods. The
        // lowest byte would repeat after 256 steps at the latest, and deflate could compress that.
        b = static_cast<uint8_t>(seed >> 24);
    }
    return out;
}

Bytes Repetitive(size_t n) {
    Bytes out(n);
    // The literal has 20 characters before its terminating zero, so i % 20 never picks the zero.
    // The short period is what lets deflate shrink the result to a small part of n.
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>("<Button name='x'/>\r\n"[i % 20]);
    return out;
}

// ---------------------------------------------------------------------------
// Reading back
// ---------------------------------------------------------------------------

TEST(ZipPackage, ReadsStoredAndDeflatedEntries) {
    // Each content is written once stored (method 0) and once deflated (method 8), which gives ten
    // entries from m0_0.bin to m8_4.bin. The empty content matters most at the edges, since a read
    // of it has to succeed with no bytes.
    const std::vector<Bytes> contents = {
        Bytes(), Text("x"), Text("<?xml version=\"1.0\"?><Window/>"), Noise(100000, 7), Repetitive(300000)};
    std::vector<ZipEntry> items;
    for (uint16_t method : {uint16_t(0), uint16_t(8)}) {
        for (size_t c = 0; c < contents.size(); ++c) {
            items.push_back({"m" + std::to_string(method) + "_" + std::to_string(c) + ".bin", contents[c], method});
        }
    }
    const ZipFile zip = WriteZip(items, "package comment");
    // The deflate path must really be taken for the compressible entry.
    const size_t lastDeflated = items.size() - 1;
    // The last entry is m8_4.bin, the 300,000 repetitive bytes, so the compressed size in its
    // central header has to be below 30,000.
    ASSERT_LT(GetLe32(zip.bytes, zip.central[lastDeflated] + central_at::kCompressed), 300000u / 10);

    CZipPackage package;
    ASSERT_TRUE(package.Open(zip.bytes.data(), zip.bytes.size()));
    EXPECT_TRUE(package.IsOpen());
    ASSERT_EQ(items.size(), package.GetEntryCount());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].name);
        EXPECT_EQ(items[i].name, package.GetEntryName(i));
        EXPECT_EQ(items[i].data.size(), package.GetEntrySize(i));
        // The old content shows that a successful read replaces the buffer instead of appending to
        // it.
        Bytes out = Text("stale");
        ASSERT_TRUE(package.ReadEntry(i, out, kMaxPictureBytes));
        EXPECT_EQ(items[i].data, out);
        out = Text("stale");
        ASSERT_TRUE(package.ReadFile(items[i].name, out, kMaxPictureBytes));
        EXPECT_EQ(items[i].data, out);
        // The limit is inclusive: an entry exactly at it reads, one byte less does not.
        EXPECT_TRUE(package.ReadEntry(i, out, items[i].data.size()));
        // Empty entries are left out because size() - 1 would wrap round to the largest size_t, a
        // limit that refuses nothing.
        if (!items[i].data.empty()) {
            out = Text("stale");
            EXPECT_FALSE(package.ReadEntry(i, out, items[i].data.size() - 1));
            EXPECT_TRUE(out.empty());
        }
    }
}

// Stored names and queries are both folded, so the name stored with a backslash is found with
// either kind of slash. Apart from that the whole name has to match: "a.png" does not find
// "sub/a.png", and a leading slash or a trailing space is a miss. Where two entries fold to the
// same name the first one wins, so "Dup.Txt" gives index 4 and not 5.
TEST(ZipPackage, FindFoldsAsciiCaseAndBackslashes) {
    const std::vector<ZipEntry> items = {
        {"setWnd.xml", Text("settings"), 8},
        {"sub/a.png", Text("picture a"), 0},
        {"Mixed\\Back.png", Text("stored with a backslash"), 8},
        {"\xC3\x89t\xC3\xA9.png", Text("high bytes"), 0},
        {"dup.txt", Text("first"), 0},
        {"DUP.TXT", Text("second"), 0},
    };
    const ZipFile zip = WriteZip(items);
    CZipPackage package;
    ASSERT_TRUE(package.Open(zip.bytes.data(), zip.bytes.size()));

    struct Case {
        const char* query;
        int expected;  // index into items, -1 for not found
    };
    const Case cases[] = {
        {"setWnd.xml", 0},
        {"SETWND.XML", 0},
        {"setwnd.xml", 0},
        {"sub/a.png", 1},
        {"sub\\a.png", 1},
        {"SUB\\A.PNG", 1},
        {"mixed/back.png", 2},
        {"MIXED\\BACK.PNG", 2},
        {"\xC3\x89t\xC3\xA9.png", 3},
        {"\xC3\x89T\xC3\xA9.PNG", 3},
        // Only ASCII letters fold: 0xC3 0x89 is not 0xE3 0x89.
        {"\xE3\x89t\xC3\xA9.png", -1},
        {"\xC3\xA9t\xC3\xA9.png", -1},
        {"dup.txt", 4},
        {"Dup.Txt", 4},
        {"setWnd.xm", -1},
        {"setWnd.xml ", -1},
        {"/setWnd.xml", -1},
        {"sub", -1},
        {"a.png", -1},
        {"", -1},
        {"missing.xml", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        // The six entries have indexes 0 to 5, so 12345 cannot be a result. It has to be still
        // there after a miss, because Find sets the index only on success.
        size_t index = 12345;
        const bool found = package.Find(c.query, &index);
        ASSERT_EQ(c.expected >= 0, found);
        Bytes out = Text("stale");
        EXPECT_EQ(found, package.ReadFile(c.query, out, kMaxLayoutBytes));
        if (found) {
            EXPECT_EQ(static_cast<size_t>(c.expected), index);
            EXPECT_EQ(items[c.expected].data, out);
        } else {
            EXPECT_EQ(12345u, index);
            EXPECT_TRUE(out.empty());
        }
        // The index pointer may be null when only the presence of a name matters; the answer stays
        // the same.
        EXPECT_EQ(found, package.Find(c.query, nullptr));
    }
}

TEST(ZipPackage, NamesOf256BytesOrMoreAreNeverFound) {
    const size_t lengths[] = {1, 254, 255, 256, 257, 300};
    std::vector<ZipEntry> items;
    // The lengths give n % 26 = 1, 20, 21, 22, 23 and 14, so the names are runs of b, u, v, w, x
    // and o, and no two share even their first letter.
    for (size_t n : lengths) {
        // Distinct names of each length, also distinct from each other's prefixes.
        std::string name(n, static_cast<char>('a' + n % 26));
        items.push_back({name, Text("length " + std::to_string(n)), 8});
    }
    const ZipFile zip = WriteZip(items);
    CZipPackage package;
    ASSERT_TRUE(package.Open(zip.bytes.data(), zip.bytes.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& name = items[i].name;
        SCOPED_TRACE(name.size());
        // The entry is there whatever its length; only the lookup refuses it.
        EXPECT_EQ(name, package.GetEntryName(i));
        // The limit is inclusive: a name of exactly kMaxNameLength bytes is still found. A longer
        // one has to miss even though an entry of just that name is in the archive.
        const bool findable = name.size() <= CZipPackage::kMaxNameLength;
        std::string upper(name);
        // Works because each name starts with a lower-case letter: 'b' - 'a' + 'A' is 'B'. The
        // second query shows that folding does not change which lengths are accepted.
        upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
        for (const std::string& query : {name, upper}) {
            size_t index = 999;
            EXPECT_EQ(findable, package.Find(query, &index));
            if (findable) {
                EXPECT_EQ(i, index);
            }
        }
        Bytes out;
        EXPECT_EQ(findable, package.ReadFile(name, out, kMaxLayoutBytes));
        // Reading by index does not care about the name.
        EXPECT_TRUE(package.ReadEntry(i, out, kMaxLayoutBytes));
        EXPECT_EQ(items[i].data, out);
    }
}

// Takes one object through its states: never opened, open, opened on other bytes, failed to open,
// open again and closed. The order matters, since the steps check that nothing remains of the
// state before.
TEST(ZipPackage, OpenStateAndOutOfRangeAccess) {
    const ZipFile first = WriteZip({{"login.xml", Text("<Window/>"), 8}});
    const ZipFile second = WriteZip({{"a.png", Text("A"), 0}, {"b.png", Text("B"), 0}});
    // The same content at another address. IsOpenOn has to tell the two apart, so it must go by
    // the buffer's address and not by its bytes.
    const Bytes copyOfFirst = first.bytes;

    CZipPackage package;
    Bytes out = Text("stale");
    EXPECT_FALSE(package.IsOpen());
    EXPECT_FALSE(package.IsOpenOn(first.bytes.data()));
    EXPECT_FALSE(package.Find("login.xml", nullptr));
    EXPECT_FALSE(package.ReadEntry(0, out, kMaxLayoutBytes));
    EXPECT_TRUE(out.empty());

    ASSERT_TRUE(package.Open(first.bytes.data(), first.bytes.size()));
    EXPECT_TRUE(package.IsOpenOn(first.bytes.data()));
    EXPECT_FALSE(package.IsOpenOn(copyOfFirst.data()));
    EXPECT_FALSE(package.IsOpenOn(nullptr));

    out = Text("stale");
    // With one entry in the archive, index 1 is the first one out of range. The read empties the
    // buffer, and the name and size come back as "" and 0. Entry 0 has size 9, the length of
    // "<Window/>".
    EXPECT_FALSE(package.ReadEntry(1, out, kMaxLayoutBytes));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ("", package.GetEntryName(1));
    EXPECT_EQ(0u, package.GetEntrySize(1));
    EXPECT_EQ(9u, package.GetEntrySize(0));

    // Opening another archive replaces the first one's entries.
    ASSERT_TRUE(package.Open(second.bytes.data(), second.bytes.size()));
    EXPECT_TRUE(package.IsOpenOn(second.bytes.data()));
    EXPECT_FALSE(package.IsOpenOn(first.bytes.data()));
    EXPECT_EQ(2u, package.GetEntryCount());
    EXPECT_FALSE(package.Find("login.xml", nullptr));
    EXPECT_TRUE(package.ReadFile("B.PNG", out, 10));
    EXPECT_EQ(Text("B"), out);

    // A failed open leaves nothing of the previous archive behind.
    const Bytes junk = Noise(500, 3);
    EXPECT_FALSE(package.Open(junk.data(), junk.size()));
    EXPECT_FALSE(package.IsOpen());
    EXPECT_FALSE(package.IsOpenOn(second.bytes.data()));
    EXPECT_EQ(0u, package.GetEntryCount());
    EXPECT_FALSE(package.Find("a.png", nullptr));

    ASSERT_TRUE(package.Open(first.bytes.data(), first.bytes.size()));
    package.Close();
    EXPECT_FALSE(package.IsOpen());
    EXPECT_FALSE(package.IsOpenOn(first.bytes.data()));
    EXPECT_FALSE(package.ReadFile("login.xml", out, kMaxLayoutBytes));
}

TEST(ZipPackage, EmptyArchiveOpensWithNoEntries) {
    const ZipFile zip = WriteZip({});
    // Without entries and comment an archive is nothing but its 22-byte end record. That is the
    // smallest input Open can accept; the 21-byte row of the next test lies just below it.
    ASSERT_EQ(22u, zip.bytes.size());
    CZipPackage package;
    ASSERT_TRUE(package.Open(zip.bytes.data(), zip.bytes.size()));
    EXPECT_EQ(0u, package.GetEntryCount());
    EXPECT_FALSE(package.Find("login.xml", nullptr));
}

TEST(ZipPackage, RejectsWhatIsNotAnArchive) {
    const ZipFile valid = WriteZip({{"a.xml", Text("<a/>"), 8}});
    Bytes endOnly(valid.bytes.begin() + valid.end, valid.bytes.end());  // directory promised, none there
    struct Case {
        const char* label;
        Bytes bytes;
    };
    // Each row lacks something different. The end record alone still promises a directory of one
    // entry, and the last row stops where the directory would begin, so it has no end record to
    // find.
    const Case cases[] = {
        {"empty", Bytes()},
        {"21 bytes", Bytes(21, 0)},
        {"noise", Noise(4096, 11)},
        {"signature alone", Bytes{0x50, 0x4b, 0x05, 0x06}},
        {"end record without its directory", endOnly},
        {"local header only", Bytes(valid.bytes.begin(), valid.bytes.begin() + valid.central[0])},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CZipPackage package;
        // data() of an empty vector need not be null, so the empty row passes null explicitly,
        // with length 0.
        EXPECT_FALSE(package.Open(c.bytes.empty() ? nullptr : c.bytes.data(), c.bytes.size()));
        EXPECT_FALSE(package.IsOpen());
    }
    CZipPackage package;
    // Here the length is plausible and only the pointer is null, so a check of the length would
    // not be enough.
    EXPECT_FALSE(package.Open(nullptr, valid.bytes.size()));
}

// The end record is searched for in the last 65,557 bytes: its own 22 and the
// longest comment. A signature inside the comment that leads nowhere is skipped.
TEST(ZipPackage, EndRecordSearchWindow) {
    const std::vector<ZipEntry> items = {{"login.xml", Text("<Window/>"), 8}};
    struct Case {
        const char* label;
        std::string comment;
        size_t trailing;
        bool opens;
    };
    // One false record has impossible fields; the other is plausible down to its
    // comment length but points its one-entry directory at the first local header.
    std::string fakeRecord("PK\x05\x06", 4);
    // The signature and 18 bytes of 0x7f make a full 22-byte record. Its entry count reads 0x7f7f,
    // or 32,639, and its directory offset 0x7f7f7f7f, far beyond this archive.
    fakeRecord += std::string(18, '\x7f');
    // The length 22 is given because the literal contains zero bytes. The record claims one entry,
    // a directory of 0x2e = 46 bytes (a central header without a name) at offset 0, and no
    // comment, which fits as it ends the file. Only the signature found at offset 0, that of a
    // local header, gives it away, and the search has to go on to the real record.
    const std::string plausibleFake("PK\x05\x06\0\0\0\0\x01\0\x01\0\x2e\0\0\0\0\0\0\0\0\0", 22);
    const Case cases[] = {
        {"longest comment", std::string(65535, 'c'), 0, true},
        {"comment holding a false end record", "note " + fakeRecord + " end", 0, true},
        {"comment ending in a plausible false end record", "note " + plausibleFake, 0, true},
        {"trailing bytes up to the window", "", 65535, true},
        {"trailing bytes past the window", "", 65536, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ZipFile zip = WriteZip(items, c.comment);
        // Adds zero bytes that the end record's comment length, 0 in these rows, does not account
        // for; such a tail is accepted. With 65,535 of them the record starts 65,557 bytes before
        // the end, just inside the window, and with 65,536 one byte outside it.
        zip.bytes.resize(zip.bytes.size() + c.trailing, 0);
        CZipPackage package;
        ASSERT_EQ(c.opens, package.Open(zip.bytes.data(), zip.bytes.size()));
        if (c.opens) {
            Bytes out;
            EXPECT_TRUE(package.ReadFile("login.xml", out, kMaxLayoutBytes));
            EXPECT_EQ(items[0].data, out);
        }
    }
}

// ---------------------------------------------------------------------------
// Damaged fields, one at a time
// ---------------------------------------------------------------------------

enum class Outcome { OpenFails, ReadFails };

// One row of the table below. apply changes a freshly written archive in place. OpenFails means
// that Open refuses the whole archive; ReadFails means that Open accepts it and the victim alone
// fails, while its neighbours still read.
struct Damage {
    const char* label;
    std::function<void(ZipFile&)> apply;
    Outcome outcome;
    size_t victim;  // for ReadFails: the entry that must no longer read
};

// Entry 0 is deflated, entry 1 stored, entry 2 deflated; each must read back
// intact unless it is the victim.
const std::vector<ZipEntry>& DamageItems() {
    // The table depends on these sizes and names: 1999 and 2001 lie around the 2,000 bytes of
    // login.xml, 299 and 301 around the 300 of logo.png. StoredDataByte skips the 30 fixed bytes
    // of a local header and the 8 letters of logo.png to reach byte 150 of its data. A change here
    // has to be carried over there.
    static const std::vector<ZipEntry> items = {
        {"login.xml", Repetitive(2000), 8},
        {"logo.png", Noise(300, 5), 0},
        {"setWnd.xml", Text("<Window size=\"58,54\"><VerticalLayout/></Window>"), 8},
    };
    return items;
}

// These helpers overwrite a field in little-endian order, with field as its offset from the start
// of the record. No byte moves, so the positions in z.local, z.central and z.end stay right and a
// row can patch several fields.
void PatchLocal16(ZipFile& z, size_t i, size_t field, uint16_t v) { PutLe16(z.bytes, z.local[i] + field, v); }
void PatchCentral16(ZipFile& z, size_t i, size_t field, uint16_t v) { PutLe16(z.bytes, z.central[i] + field, v); }
void PatchCentral32(ZipFile& z, size_t i, size_t field, uint32_t v) { PutLe32(z.bytes, z.central[i] + field, v); }
void PatchEnd16(ZipFile& z, size_t field, uint16_t v) { PutLe16(z.bytes, z.end + field, v); }
void PatchEnd32(ZipFile& z, size_t field, uint32_t v) { PutLe32(z.bytes, z.end + field, v); }
// Lets a row change a value relative to what the writer recorded, such as the compressed size less
// 2.
uint32_t Central32(const ZipFile& z, size_t i, size_t field) { return GetLe32(z.bytes, z.central[i] + field); }

// The rows show where the checks belong. Open judges the end record and the central headers, so
// one bad signature, length or local offset there costs the whole archive. Local headers, methods,
// flags and checksums count when an entry is read, and cost only that entry. The all-ones values
// 0xFFFF and 0xFFFFFFFF are Zip64 markers and already stop Open, while a compressed size of
// 0x7FFFFFFF passes Open and fails the read.
const Damage kDamages[] = {
    // The directory itself.
    {"EntryCountBeyondDirectory", [](ZipFile& z) { PatchEnd16(z, end_at::kEntries, 1000); PatchEnd16(z, end_at::kEntriesOnDisk, 1000); }, Outcome::OpenFails, 0},
    {"EntryCountsDisagree", [](ZipFile& z) { PatchEnd16(z, end_at::kEntriesOnDisk, 2); }, Outcome::OpenFails, 0},
    {"DirectoryOffsetShifted", [](ZipFile& z) { PatchEnd32(z, end_at::kDirectoryOffset, static_cast<uint32_t>(z.central[0] + 1)); }, Outcome::OpenFails, 0},
    {"DirectoryOffsetHuge", [](ZipFile& z) { PatchEnd32(z, end_at::kDirectoryOffset, 0xFFFFFFF0u); }, Outcome::OpenFails, 0},
    {"DirectorySizeHuge", [](ZipFile& z) { PatchEnd32(z, end_at::kDirectorySize, 0xFFFFFFF0u); }, Outcome::OpenFails, 0},
    {"DirectorySizeTooSmall", [](ZipFile& z) { PatchEnd32(z, end_at::kDirectorySize, 100); }, Outcome::OpenFails, 0},
    {"Zip64EntryCount", [](ZipFile& z) { PatchEnd16(z, end_at::kEntries, 0xFFFF); PatchEnd16(z, end_at::kEntriesOnDisk, 0xFFFF); }, Outcome::OpenFails, 0},
    {"Zip64DirectoryOffset", [](ZipFile& z) { PatchEnd32(z, end_at::kDirectoryOffset, 0xFFFFFFFFu); }, Outcome::OpenFails, 0},
    {"SecondDisk", [](ZipFile& z) { PatchEnd16(z, end_at::kDisk, 1); }, Outcome::OpenFails, 0},
    {"DirectoryOnSecondDisk", [](ZipFile& z) { PatchEnd16(z, end_at::kDirectoryDisk, 1); }, Outcome::OpenFails, 0},
    {"CommentLongerThanArchive", [](ZipFile& z) { PatchEnd16(z, end_at::kCommentLength, 1); }, Outcome::OpenFails, 0},
    {"CentralSignature", [](ZipFile& z) { z.bytes[z.central[1]] ^= 0x01; }, Outcome::OpenFails, 0},
    {"CentralNameLengthHuge", [](ZipFile& z) { PatchCentral16(z, 2, central_at::kNameLength, 0xFFFF); }, Outcome::OpenFails, 0},
    {"CentralNameLengthOneMore", [](ZipFile& z) { PatchCentral16(z, 0, central_at::kNameLength, 10); }, Outcome::OpenFails, 0},
    {"CentralExtraLengthHuge", [](ZipFile& z) { PatchCentral16(z, 1, central_at::kExtraLength, 0xFFFF); }, Outcome::OpenFails, 0},
    {"CentralCommentLengthHuge", [](ZipFile& z) { PatchCentral16(z, 2, central_at::kCommentLength, 0x8000); }, Outcome::OpenFails, 0},
    {"CentralStartDisk", [](ZipFile& z) { PatchCentral16(z, 1, central_at::kDisk, 1); }, Outcome::OpenFails, 0},
    {"LocalOffsetInsideDirectory", [](ZipFile& z) { PatchCentral32(z, 1, central_at::kLocalOffset, static_cast<uint32_t>(z.central[0])); }, Outcome::OpenFails, 0},
    {"LocalOffsetHuge", [](ZipFile& z) { PatchCentral32(z, 0, central_at::kLocalOffset, 0xFFFFFFF0u); }, Outcome::OpenFails, 0},
    {"Zip64LocalOffset", [](ZipFile& z) { PatchCentral32(z, 0, central_at::kLocalOffset, 0xFFFFFFFFu); }, Outcome::OpenFails, 0},
    {"Zip64CompressedSize", [](ZipFile& z) { PatchCentral32(z, 2, central_at::kCompressed, 0xFFFFFFFFu); }, Outcome::OpenFails, 0},
    {"Zip64Size", [](ZipFile& z) { SetRecordedSize(z, 2, 0xFFFFFFFFu); }, Outcome::OpenFails, 0},

    // One entry's local header or data.
    {"LocalSignature", [](ZipFile& z) { z.bytes[z.local[1] + 3] ^= 0x40; }, Outcome::ReadFails, 1},
    {"LocalNameLengthHuge", [](ZipFile& z) { PatchLocal16(z, 0, local_at::kNameLength, 0xFFFF); }, Outcome::ReadFails, 0},
    {"LocalExtraLengthHuge", [](ZipFile& z) { PatchLocal16(z, 2, local_at::kExtraLength, 0xFFFF); }, Outcome::ReadFails, 2},
    {"LocalExtraLengthShiftsDeflatedData", [](ZipFile& z) { PatchLocal16(z, 0, local_at::kExtraLength, 1); }, Outcome::ReadFails, 0},
    {"LocalExtraLengthShiftsStoredData", [](ZipFile& z) { PatchLocal16(z, 1, local_at::kExtraLength, 1); }, Outcome::ReadFails, 1},
    {"LocalOffsetIntoData", [](ZipFile& z) { PatchCentral32(z, 2, central_at::kLocalOffset, static_cast<uint32_t>(z.local[1] + 40)); }, Outcome::ReadFails, 2},
    {"LocalHeaderSharedWithAnotherEntry", [](ZipFile& z) { PatchCentral32(z, 2, central_at::kLocalOffset, static_cast<uint32_t>(z.local[0])); }, Outcome::ReadFails, 2},
    {"LastLocalHeaderAgainstDirectory", [](ZipFile& z) { PatchCentral32(z, 2, central_at::kLocalOffset, static_cast<uint32_t>(z.central[0] - 30)); }, Outcome::ReadFails, 2},
    {"CompressedSizeRunsIntoDirectory", [](ZipFile& z) { PatchCentral32(z, 2, central_at::kCompressed, Central32(z, 2, central_at::kCompressed) + 1000); }, Outcome::ReadFails, 2},
    {"CompressedSizeHuge", [](ZipFile& z) { PatchCentral32(z, 0, central_at::kCompressed, 0x7FFFFFFFu); }, Outcome::ReadFails, 0},
    {"DeflatedDataCutShort", [](ZipFile& z) { PatchCentral32(z, 0, central_at::kCompressed, Central32(z, 0, central_at::kCompressed) - 2); }, Outcome::ReadFails, 0},
    {"StoredCompressedSizeDiffers", [](ZipFile& z) { PatchCentral32(z, 1, central_at::kCompressed, 299); }, Outcome::ReadFails, 1},

    // Sizes that lie.
    {"DeflatedSizeOneShort", [](ZipFile& z) { SetRecordedSize(z, 0, 1999); }, Outcome::ReadFails, 0},
    {"DeflatedSizeOneOver", [](ZipFile& z) { SetRecordedSize(z, 0, 2001); }, Outcome::ReadFails, 0},
    {"DeflatedSizeFarShort", [](ZipFile& z) { SetRecordedSize(z, 0, 10); }, Outcome::ReadFails, 0},
    {"DeflatedSizeFarOver", [](ZipFile& z) { SetRecordedSize(z, 0, 3000000); }, Outcome::ReadFails, 0},
    {"DeflatedSizeZero", [](ZipFile& z) { SetRecordedSize(z, 2, 0); }, Outcome::ReadFails, 2},
    {"StoredSizeShort", [](ZipFile& z) { SetRecordedSize(z, 1, 299); }, Outcome::ReadFails, 1},
    {"StoredSizeOver", [](ZipFile& z) { SetRecordedSize(z, 1, 301); }, Outcome::ReadFails, 1},

    // Checksums, methods, flags.
    {"DeflatedCrc", [](ZipFile& z) { SetRecordedCrc(z, 0, Central32(z, 0, central_at::kCrc) ^ 1u); }, Outcome::ReadFails, 0},
    {"StoredCrc", [](ZipFile& z) { SetRecordedCrc(z, 1, Central32(z, 1, central_at::kCrc) ^ 0x80000000u); }, Outcome::ReadFails, 1},
    {"StoredDataByte", [](ZipFile& z) { z.bytes[z.local[1] + 30 + 8 + 150] ^= 0x10; }, Outcome::ReadFails, 1},
    {"MethodBzip2", [](ZipFile& z) { PatchCentral16(z, 0, central_at::kMethod, 12); }, Outcome::ReadFails, 0},
    {"MethodShrunk", [](ZipFile& z) { PatchCentral16(z, 1, central_at::kMethod, 1); }, Outcome::ReadFails, 1},
    {"MethodDeflate64", [](ZipFile& z) { PatchCentral16(z, 2, central_at::kMethod, 9); }, Outcome::ReadFails, 2},
    {"StoredDataClaimedDeflated", [](ZipFile& z) { PatchCentral16(z, 1, central_at::kMethod, 8); }, Outcome::ReadFails, 1},
    {"DeflatedDataClaimedStored", [](ZipFile& z) { PatchCentral16(z, 0, central_at::kMethod, 0); }, Outcome::ReadFails, 0},
    {"Encrypted", [](ZipFile& z) { PatchCentral16(z, 2, central_at::kFlags, 0x0001); }, Outcome::ReadFails, 2},
    {"EncryptedStored", [](ZipFile& z) { PatchCentral16(z, 1, central_at::kFlags, 0x0041); }, Outcome::ReadFails, 1},
};

// gtest finds this through argument-dependent lookup and prints the label in its messages; without
// it the struct would appear as raw bytes.
void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.label; }

// Has no state of its own and only hands the current row to the test through GetParam.
class ZipDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(ZipDamage, FailsCleanly) {
    const Damage& damage = GetParam();
    const std::vector<ZipEntry>& items = DamageItems();
    ZipFile zip = WriteZip(items);
    damage.apply(zip);
    // An exact-size heap copy, so any read past the end is caught by the sanitizer.
    const Bytes bytes(zip.bytes);

    CZipPackage package;
    const bool opened = package.Open(bytes.data(), bytes.size());
    if (damage.outcome == Outcome::OpenFails) {
        EXPECT_FALSE(opened);
        EXPECT_FALSE(package.IsOpen());
        EXPECT_EQ(0u, package.GetEntryCount());
        return;
    }
    ASSERT_TRUE(opened);
    ASSERT_EQ(items.size(), package.GetEntryCount());
    // All entries are read in archive order on the same package, so good reads can follow a failed
    // one. Damage to one entry must neither spread to the others nor leave the package unusable.
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].name);
        Bytes out = Text("stale");
        const bool read = package.ReadEntry(i, out, kMaxPictureBytes);
        if (i == damage.victim) {
            EXPECT_FALSE(read);
            EXPECT_TRUE(out.empty());
            out = Text("stale");
            // The ReadFails rows leave the names in the directory alone, so the lookup succeeds
            // and the read itself has to fail, as it did by index.
            EXPECT_FALSE(package.ReadFile(items[i].name, out, kMaxPictureBytes));
            EXPECT_TRUE(out.empty());
        } else {
            EXPECT_TRUE(read);
            EXPECT_EQ(items[i].data, out);
        }
    }
}

// The labels become part of the test names, so they have to be unique and consist of letters,
// digits or underscores, or gtest rejects them. A new row in the table gets its test without a
// change here.
INSTANTIATE_TEST_SUITE_P(Fields, ZipDamage, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& row) { return std::string(row.param.label); });

TEST(ZipPackage, UndamagedBaseReadsEveryEntry) {
    // The damage table means something only if its base archive is good.
    const ZipFile zip = WriteZip(DamageItems());
    CZipPackage package;
    ASSERT_TRUE(package.Open(zip.bytes.data(), zip.bytes.size()));
    for (size_t i = 0; i < DamageItems().size(); ++i) {
        Bytes out;
        EXPECT_TRUE(package.ReadEntry(i, out, kMaxPictureBytes));
        EXPECT_EQ(DamageItems()[i].data, out);
    }
}

// ---------------------------------------------------------------------------
// Exhaustive damage of a small archive: every read either fails or yields the
// original bytes of that entry; the sanitizers watch for stray reads.
// ---------------------------------------------------------------------------

void ExpectFailsOrReadsCorrectly(const Bytes& bytes, const std::vector<ZipEntry>& items) {
    CZipPackage package;
    if (!package.Open(bytes.empty() ? nullptr : bytes.data(), bytes.size())) {
        EXPECT_FALSE(package.IsOpen());
        return;
    }
    // Runs to the package's own count, because damage to the directory can change the number of
    // entries.
    for (size_t i = 0; i < package.GetEntryCount(); ++i) {
        Bytes out = Text("stale");
        if (package.ReadEntry(i, out, kMaxPictureBytes)) {
            // Has to come before items[i], which would otherwise run past the vector. A failed
            // ASSERT leaves only this helper, and the caller's loop goes on.
            ASSERT_LT(i, items.size());
            EXPECT_EQ(items[i].data, out) << "entry " << i;
        } else {
            EXPECT_TRUE(out.empty()) << "entry " << i;
        }
    }
}

const std::vector<ZipEntry>& SmallItems() {
    // One deflated entry, one stored entry and one deflated entry without content. They are small
    // because the tests below copy and open the archive again for each of its bytes.
    static const std::vector<ZipEntry> items = {
        {"login.xml", Repetitive(400), 8},
        {"close_n.png", Noise(40, 9), 0},
        {"empty.txt", Bytes(), 8},
    };
    return items;
}

TEST(ZipPackage, EveryTruncationFailsCleanly) {
    const ZipFile zip = WriteZip(SmallItems(), "skin");
    // At length 0 the first call gets no bytes and the second the whole archive, which may open
    // and then has to read correctly. From length 1 on, both pieces are incomplete.
    for (size_t length = 0; length < zip.bytes.size(); ++length) {
        SCOPED_TRACE(length);
        ExpectFailsOrReadsCorrectly(Bytes(zip.bytes.begin(), zip.bytes.begin() + length), SmallItems());
        // Cutting the front instead leaves the end record but makes every offset wrong.
        ExpectFailsOrReadsCorrectly(Bytes(zip.bytes.begin() + length, zip.bytes.end()), SmallItems());
    }
    // With the end record intact and only the data cut away, nothing opens.
    Bytes keepsEnd(zip.bytes.begin(), zip.bytes.begin() + zip.central[0] / 2);
    // Joins half of the entry data to the untouched directory and end record. The directory now
    // starts at central[0] / 2, while the end record still says central[0].
    keepsEnd.insert(keepsEnd.end(), zip.bytes.begin() + zip.central[0], zip.bytes.end());
    CZipPackage package;
    EXPECT_FALSE(package.Open(keepsEnd.data(), keepsEnd.size()));
}

TEST(ZipPackage, EveryByteDamagedFailsOrReadsCorrectly) {
    const ZipFile zip = WriteZip(SmallItems(), "skin");
    size_t opened = 0, total = 0;
    for (size_t at = 0; at < zip.bytes.size(); ++at) {
        // The masks flip the lowest bit, the highest bit and all eight bits: a length byte of 9
        // becomes 8, 137 and 246.
        for (uint8_t mask : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xFF)}) {
            SCOPED_TRACE(testing::Message() << "byte " << at << " ^ " << int(mask));
            Bytes damaged(zip.bytes);
            damaged[at] ^= mask;
            ExpectFailsOrReadsCorrectly(damaged, SmallItems());
            CZipPackage package;
            // The helper does not report whether the archive opened, so it is opened once more to
            // count that. Without the count the test would also pass if Open refused everything.
            opened += package.Open(damaged.data(), damaged.size()) ? 1 : 0;
            ++total;
        }
    }
    // Most damage (names, dates, data) leaves the directory readable, so reads were tried.
    EXPECT_GT(opened, total / 2);
}

// ---------------------------------------------------------------------------
// Zip bombs: 64 MiB of zeros deflates to about 64 KiB.
// ---------------------------------------------------------------------------

constexpr uint32_t kBombSize = 64u * 1024u * 1024u;

const ZipFile& Bomb() {
    // Built once and kept for the whole run, because it means deflating 64 MiB. Users copy it
    // before they patch fields. The second entry is a small stored neighbour that has to stay
    // readable.
    static const ZipFile zip = WriteZip({{"bomb.png", Bytes(kBombSize, 0), 8}, {"login.xml", Text("<Window/>"), 0}});
    return zip;
}

TEST(ZipPackage, ZipBombsFailWithoutAllocatingTheirSize) {
    struct Case {
        const char* label;
        uint32_t recordedSize;
        size_t maxSize;
        bool reads;
        size_t allocationLimit;  // largest single allocation allowed while reading
    };
    // The first two rows understate the size, so the stream holds more than was claimed, and the
    // read may allocate no more than the claim or a small allowance. The next two are truthful but
    // exceed maxSize, so they have to fail before a buffer is made. The last one reads because 64
    // MiB equals kMaxPictureBytes and the limit is inclusive.
    const Case cases[] = {
        // The recorded CRC is that of the claimed zeros, so only the length can tell.
        {"claims 10 bytes", 10, kMaxPictureBytes, false, 64},
        {"claims 4 MiB", static_cast<uint32_t>(kMaxLayoutBytes), kMaxPictureBytes, false, kMaxLayoutBytes},
        {"true size beyond the limit", kBombSize, kMaxLayoutBytes, false, 64},
        {"true size one past the limit", kBombSize, kBombSize - 1, false, 64},
        {"true size within the limit", kBombSize, kMaxPictureBytes, true, kBombSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ZipFile zip = Bomb();
        SetRecordedSize(zip, 0, c.recordedSize);
        // For the first row this is the checksum of 10 zero bytes. A reader that stopped after 10
        // bytes would find it correct, and so has to notice that the stream goes on.
        SetRecordedCrc(zip, 0, Crc32(Bytes(c.recordedSize, 0)));
        CZipPackage package;
        ASSERT_TRUE(package.Open(zip.bytes.data(), zip.bytes.size()));
        Bytes out;
        size_t largest = 0;
        bool read = false;
        {
            // The watch covers the read alone. The buffers made for the checksums before and after
            // it, up to 64 MiB, would otherwise count as the reader's. read and largest are
            // declared outside so that they outlast it.
            AllocationWatch watch;
            read = package.ReadEntry(0, out, c.maxSize);
            largest = watch.Largest();
        }
        EXPECT_EQ(c.reads, read);
        EXPECT_LE(largest, c.allocationLimit);
        // Together with the upper limit just checked, the lower one pins the largest request to
        // exactly 67,108,864 bytes: the output buffer is requested once at its recorded size, with
        // no larger step while it fills.
        if (c.reads) {
            // Also proves the watch sees the reader's allocations.
            EXPECT_GE(largest, size_t(kBombSize));
            ASSERT_EQ(size_t(kBombSize), out.size());
            EXPECT_EQ(Crc32(Bytes(kBombSize, 0)), Crc32(out));
        } else {
            EXPECT_TRUE(out.empty());
        }
        // The layout reader refuses it whatever it claims; the neighbour still reads.
        EXPECT_FALSE(ReadLayoutEntry(package, "bomb.png", out));
        EXPECT_TRUE(ReadLayoutEntry(package, "login.xml", out));
        EXPECT_EQ(Text("<Window/>"), out);
    }
}

// A deflate stream of n bytes yields at most n * 1032: a size recorded beyond that is
// refused before the output buffer is made. The stream here is 17 bytes, one stored
// block (header 0x01, LEN 12, NLEN ~12, 12 bytes of data), so the bound is 17,544.
TEST(ZipPackage, SizesBeyondTheDeflateRatioAreRefusedWithoutAllocating) {
    const Bytes text = Text("hello, skin!");
    // LEN and NLEN are stored low byte first: 12 is 0C 00 and its complement 0xFFF3 is F3 FF.
    // These 5 bytes and the 12 of the text make up the 17.
    Bytes stream = {0x01, 0x0C, 0x00, 0xF3, 0xFF};
    stream.insert(stream.end(), text.begin(), text.end());
    ASSERT_EQ(17u, stream.size());
    constexpr size_t kBound = 17 * 1032;

    struct Case {
        const char* label;
        uint32_t recordedSize;
        bool reads;
        size_t allocationAtLeast;  // 0: not checked
        size_t allocationAtMost;
    };
    // 60,000,000 is below kMaxPictureBytes, so the size limit does not stop it. 17,545 must not
    // lead to a buffer. 17,544 has equal lower and upper limits, so the reader has to allocate
    // exactly that much and then fail for lack of data.
    const Case cases[] = {
        // Also proves the fixture is a sound stream and that the watch sees the reader.
        {"the true size", 12, true, 12, 64},
        {"60,000,000 bytes", 60000000u, false, 0, 64},
        {"one past the bound", kBound + 1, false, 0, 64},
        // At the bound the guard lets it through; inflation then finds 12 bytes.
        {"at the bound", kBound, false, kBound, kBound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Written stored, then relabelled: the 17 bytes become the entry's deflate stream.
        ZipFile zip = WriteZip({{"big.png", stream, 0}, {"login.xml", Text("<Window/>"), 0}});
        // The writer stored the 17 bytes as they are, so the compressed size is already right.
        // Only the method, the size and the checksum have to change.
        SetRecordedMethod(zip, 0, kZipDeflated);
        SetRecordedSize(zip, 0, c.recordedSize);
        // The checksum covers what comes out of inflation, the 12 bytes of text, and not the 17
        // bytes the writer was given. With the writer's value even the row with the true size
        // would fail.
        SetRecordedCrc(zip, 0, Crc32(text));
        CZipPackage package;
        ASSERT_TRUE(package.Open(zip.bytes.data(), zip.bytes.size()));
        ASSERT_LT(c.recordedSize, kMaxPictureBytes) << "only the ratio may refuse it";
        Bytes out = Text("stale");
        size_t largest = 0;
        bool read = false;
        {
            AllocationWatch watch;
            read = package.ReadEntry(0, out, kMaxPictureBytes);
            largest = watch.Largest();
        }
        EXPECT_EQ(c.reads, read);
        // The stale content has to be gone either way: replaced by the text after a good read,
        // cleared after a refused one.
        EXPECT_EQ(c.reads ? text : Bytes(), out);
        EXPECT_LE(largest, c.allocationAtMost);
        EXPECT_GE(largest, c.allocationAtLeast);
        EXPECT_TRUE(package.ReadFile("login.xml", out, kMaxLayoutBytes));
    }
}

// ---------------------------------------------------------------------------
// Layout reading
// ---------------------------------------------------------------------------

TEST(ZipPackage, LayoutEntriesMustBeNonEmptyAndAtMost4MiB) {
    // Pins both limits to numbers, 4 * 1024 * 1024 and 64 * 1024 * 1024. The rows below are built
    // from kMaxLayoutBytes and would silently move along with a changed constant.
    EXPECT_EQ(4194304u, kMaxLayoutBytes);
    EXPECT_EQ(67108864u, kMaxPictureBytes);
    struct Case {
        const char* name;
        Bytes data;
        uint16_t method;
        bool layoutReads;
    };
    // With either method 4,194,304 bytes are read and 4,194,305 are not. The limit therefore
    // applies to the uncompressed size, since over.xml takes up far less than that in the archive
    // once deflated. An empty entry is refused as a layout although ReadFile accepts it.
    const std::vector<Case> cases = {
        {"empty_stored.xml", Bytes(), 0, false},
        {"empty_deflated.xml", Bytes(), 8, false},
        {"one.xml", Text("<"), 8, true},
        {"limit.xml", Repetitive(kMaxLayoutBytes), 8, true},
        {"limit_stored.xml", Repetitive(kMaxLayoutBytes), 0, true},
        {"over.xml", Repetitive(kMaxLayoutBytes + 1), 8, false},
        {"over_stored.xml", Repetitive(kMaxLayoutBytes + 1), 0, false},
    };
    std::vector<ZipEntry> items;
    for (const Case& c : cases) items.push_back({c.name, c.data, c.method});
    const ZipFile zip = WriteZip(items);
    CZipPackage package;
    ASSERT_TRUE(package.Open(zip.bytes.data(), zip.bytes.size()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out = Text("stale");
        ASSERT_EQ(c.layoutReads, ReadLayoutEntry(package, c.name, out));
        if (c.layoutReads) {
            EXPECT_EQ(c.data, out);
        } else {
            EXPECT_TRUE(out.empty());
        }
        // Every one of them is a sound entry that a picture-sized read accepts.
        EXPECT_TRUE(package.ReadFile(c.name, out, kMaxPictureBytes));
        EXPECT_EQ(c.data, out);
    }
    Bytes out = Text("stale");
    // A missing entry ends like a refused one, with false and an emptied buffer, so a caller
    // cannot tell the two apart from the result.
    EXPECT_FALSE(ReadLayoutEntry(package, "missing.xml", out));
    EXPECT_TRUE(out.empty());
    // The name is folded as in Find, so this reads limit.xml, the deflated entry exactly at the
    // limit.
    EXPECT_TRUE(ReadLayoutEntry(package, "LIMIT.XML", out));
}

}  // namespace
