// The walk over the browser cache, against a scripted cache: what it deletes, how
// its one buffer grows, and how it ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/BrowserCache.h"

namespace {

struct FakeEntry {
    std::wstring url;
    uint32_t type;
    uint32_t size;  // bytes the entry needs
};

// What the fake writes into the caller's buffer: enough to tell entries apart.
struct FakeRecord {
    uint32_t type;
    // Position in entries_, by which DeleteEntry finds the address again.
    uint32_t index;
};

// A scripted cache that logs each find call with the buffer size offered, and also the deletions
// and closes, for the tests to compare. Both find calls share Fetch, which reads at the cursor
// next_. DeleteEntry only records the address and leaves entries_ alone, so indexes stay valid
// through a whole walk.
class FakeCache : public IUrlCacheEnumerator {
public:
    explicit FakeCache(std::vector<FakeEntry> entries) : entries_(std::move(entries)) {}

    uintptr_t FindFirst(void* entry, uint32_t& size, uint32_t& error) override {
        calls.push_back("first " + std::to_string(size));
        next_ = 0;
        uintptr_t handle = 0;
        Fetch(entry, size, error);
        // A handle comes back on success and, if the test asks for it, when the buffer was too
        // small. Any other error gives 0: no enumeration is open.
        if (error == 0 || (error == kErrorInsufficientBuffer && handleOnTooSmall)) handle = kHandle;
        return handle;
    }
    void FindNext(uintptr_t handle, void* entry, uint32_t& size, uint32_t& error) override {
        calls.push_back("next " + std::to_string(size));
        if (handle != kHandle) {
            error = 6;  // ERROR_INVALID_HANDLE
            return;
        }
        Fetch(entry, size, error);
    }
    uint32_t EntryType(const void* entry) override { return static_cast<const FakeRecord*>(entry)->type; }
    void DeleteEntry(const void* entry) override {
        deleted.push_back(entries_[static_cast<const FakeRecord*>(entry)->index].url);
    }
    void Close(uintptr_t handle) override { closed.push_back(handle); }

    static constexpr uintptr_t kHandle = 0x5EED;
    bool handleOnTooSmall = false;             // as Windows does not, but another cache might
    std::map<size_t, uint32_t> failAt;         // entry index -> error when fetching it
    std::map<size_t, uint32_t> reportedSize;   // entry index -> size reported instead of its own
    std::vector<std::string> calls;
    std::vector<std::wstring> deleted;
    std::vector<uintptr_t> closed;

private:
    // Every failure leaves next_ where it is, so a caller that grows its buffer gets the same
    // entry again; only a successful fetch moves on.
    void Fetch(void* entry, uint32_t& size, uint32_t& error) {
        if (next_ >= entries_.size()) {
            error = kErrorNoMoreItems;
            return;
        }
        if (failAt.count(next_)) {
            error = failAt[next_];
            return;
        }
        const FakeEntry& e = entries_[next_];
        if (size < e.size) {
            // The caller learns here how much to allocate, unless the test scripted a false figure
            // for this entry.
            size = reportedSize.count(next_) ? reportedSize[next_] : e.size;
            error = kErrorInsufficientBuffer;
            return;
        }
        std::memset(entry, 0xCD, size);  // the whole buffer must be writable
        FakeRecord rec{e.type, static_cast<uint32_t>(next_)};
        std::memcpy(entry, &rec, sizeof(rec));
        error = 0;
        ++next_;
    }

    std::vector<FakeEntry> entries_;
    size_t next_ = 0;
};

// The first call already reports the end and gives no handle, so there is nothing to close.
// kErrorNoMoreItems is the result of a walk that ran to its end.
TEST(ClearUrlCache, EmptyCacheEndsAtOnceAndClosesNoHandle) {
    FakeCache cache({});
    EXPECT_EQ(ClearUrlCache(cache), kErrorNoMoreItems);
    EXPECT_EQ(cache.calls, std::vector<std::string>{"first 4096"});
    EXPECT_TRUE(cache.deleted.empty());
    EXPECT_TRUE(cache.closed.empty());
}

// The cookie bit 0x00100000 decides: 0x00100001 is kept although its normal bit is set, and type 0
// is deleted although it has no bit at all. Five entries take six calls, the last one finding the
// end.
TEST(ClearUrlCache, DeletesEverythingButCookiesAndClosesTheHandle) {
    FakeCache cache({
        {L"http://a/1", 0x00000001, 300},           // NORMAL_CACHE_ENTRY
        {L"Cookie:user@a/", 0x00100001, 200},       // a cookie, with the normal bit too
        {L"http://a/2", 0x00040000, 500},           // URLHISTORY_CACHE_ENTRY
        {L"Cookie:user@b/", 0x00100000, 200},
        {L"http://a/3", 0x00000000, 100},
    });
    EXPECT_EQ(ClearUrlCache(cache), kErrorNoMoreItems);
    EXPECT_EQ(cache.deleted, (std::vector<std::wstring>{L"http://a/1", L"http://a/2", L"http://a/3"}));
    EXPECT_EQ(cache.closed, std::vector<uintptr_t>{FakeCache::kHandle});
    EXPECT_EQ(cache.calls, (std::vector<std::string>{"first 4096", "next 4096", "next 4096", "next 4096",
                                                     "next 4096", "next 4096"}));
}

// The buffer grows to exactly the size reported and is then kept: from 4096 to 5000, which also
// holds the 4500 entry, then to 6000. Four entries, two repeats and the end make seven calls.
TEST(ClearUrlCache, ABigEntryGrowsTheBufferOnceAndIsFetchedAgain) {
    FakeCache cache({
        {L"http://a/small", 1, 1000},
        {L"http://a/big", 1, 5000},
        {L"http://a/after", 1, 4500},
        {L"http://a/bigger", 1, 6000},
    });
    EXPECT_EQ(ClearUrlCache(cache), kErrorNoMoreItems);
    EXPECT_EQ(cache.calls, (std::vector<std::string>{
                               "first 4096",
                               "next 4096",  // the big one does not fit: 5000 reported
                               "next 5000",  // the same entry again, now in the new buffer
                               "next 5000",  // the larger buffer serves the next one
                               "next 5000",  // too small again: 6000
                               "next 6000",
                               "next 6000",  // end
                           }));
    EXPECT_EQ(cache.deleted, (std::vector<std::wstring>{L"http://a/small", L"http://a/big", L"http://a/after",
                                                        L"http://a/bigger"}));
    EXPECT_EQ(cache.closed, std::vector<uintptr_t>{FakeCache::kHandle});
}

// With no handle after the first failure there is nothing for FindNext to continue, so the walk
// must call FindFirst again, now with 9000 bytes.
TEST(ClearUrlCache, AFirstEntryTooBigIsAskedForAgainFromTheStart) {
    // Windows opens no enumeration when the first entry does not fit.
    FakeCache cache({{L"http://a/big", 1, 9000}, {L"http://a/next", 1, 10}});
    EXPECT_EQ(ClearUrlCache(cache), kErrorNoMoreItems);
    EXPECT_EQ(cache.calls, (std::vector<std::string>{"first 4096", "first 9000", "next 9000", "next 9000"}));
    EXPECT_EQ(cache.deleted, (std::vector<std::wstring>{L"http://a/big", L"http://a/next"}));
    EXPECT_EQ(cache.closed, std::vector<uintptr_t>{FakeCache::kHandle});

    // A cache that did open one goes on with it.
    FakeCache keeps({{L"http://a/big", 1, 9000}});
    // Here the handle arrives together with the size error, so the second call is a FindNext. It
    // gets entry 0, since the failed fetch did not move the cursor.
    keeps.handleOnTooSmall = true;
    EXPECT_EQ(ClearUrlCache(keeps), kErrorNoMoreItems);
    EXPECT_EQ(keeps.calls, (std::vector<std::string>{"first 4096", "next 9000", "next 9000"}));
    EXPECT_EQ(keeps.deleted, std::vector<std::wstring>{L"http://a/big"});
    EXPECT_EQ(keeps.closed, std::vector<uintptr_t>{FakeCache::kHandle});
}

// The walk returns the error it met, has made the deletions that came before it, and closes a
// handle only if one was opened.
TEST(ClearUrlCache, AnUnexpectedErrorEndsTheWalk) {
    struct Case {
        const char* what;
        size_t failIndex;
        uint32_t error;
        std::vector<std::wstring> deleted;
        bool closed;
    };
    const Case cases[] = {
        {"first call", 0, 5 /* ERROR_ACCESS_DENIED */, {}, false},
        {"later call", 2, 1117 /* ERROR_IO_DEVICE */, {L"http://a/0", L"http://a/1"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeCache cache({{L"http://a/0", 1, 10}, {L"http://a/1", 1, 10}, {L"http://a/2", 1, 10}});
        cache.failAt[c.failIndex] = c.error;
        EXPECT_EQ(ClearUrlCache(cache), c.error);
        EXPECT_EQ(cache.deleted, c.deleted);
        EXPECT_EQ(cache.closed.size(), c.closed ? 1u : 0u);
        // Nothing is fetched after the failure: with failIndex 2, entries 0 and 1 succeed and the
        // third call fails, three in all.
        EXPECT_EQ(cache.calls.size(), c.failIndex + 1);
    }
}

// Asking again helps only if the reported size is larger than the buffer and can be allocated.
// With 4096 reported for a 4096 buffer the same call would fail forever, so the walk ends with the
// size error.
TEST(ClearUrlCache, ABrokenSizeReportEndsTheWalkInsteadOfLooping) {
    struct Case {
        const char* what;
        uint32_t reported;
    };
    const Case cases[] = {
        {"no larger than offered", 4096},
        {"smaller than offered", 100},
        {"absurdly large", 0xFFFFFFF0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Entry 1 really needs 8000 bytes, so it fails at 4096 and the walk sees the false size;
        // entry 2 is never reached.
        FakeCache cache({{L"http://a/0", 1, 10}, {L"http://a/big", 1, 8000}, {L"http://a/2", 1, 10}});
        cache.reportedSize[1] = c.reported;
        EXPECT_EQ(ClearUrlCache(cache), kErrorInsufficientBuffer);
        EXPECT_EQ(cache.deleted, std::vector<std::wstring>{L"http://a/0"});
        EXPECT_EQ(cache.closed, std::vector<uintptr_t>{FakeCache::kHandle});
        EXPECT_EQ(cache.calls, (std::vector<std::string>{"first 4096", "next 4096"}));
    }
}

}  // namespace
