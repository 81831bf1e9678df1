// Clearing the browser cache but its cookies: the walk over the cache, portable and
// tested against a scripted cache. The WinINet adapter is game/BrowserCacheWin.h.
#pragma once

#include <cstdint>

constexpr uint32_t kErrorInsufficientBuffer = 122;   // ERROR_INSUFFICIENT_BUFFER
constexpr uint32_t kErrorNoMoreItems = 259;          // ERROR_NO_MORE_ITEMS
constexpr uint32_t kCookieCacheEntry = 0x00100000u;  // COOKIE_CACHE_ENTRY
constexpr uint32_t kFirstCacheBufferSize = 4096;
// A size report beyond this is taken for a broken answer rather than allocated.
constexpr uint32_t kMaxCacheBufferSize = 16u * 1024u * 1024u;

// The platform's URL cache as the walk sees it. `size` is in/out: the buffer size
// going in, the size the entry needs coming out of a call that failed for lack of
// room. Errors are the system's codes; 0 is success.
class IUrlCacheEnumerator {
public:
    virtual ~IUrlCacheEnumerator() = default;
    // Starts an enumeration of every entry; returns its handle (0 when none was
    // opened) and sets `error`.
    virtual uintptr_t FindFirst(void* entry, uint32_t& size, uint32_t& error) = 0;
    // The next entry, or the same one again after a too-small buffer.
    virtual void FindNext(uintptr_t handle, void* entry, uint32_t& size, uint32_t& error) = 0;
    virtual uint32_t EntryType(const void* entry) = 0;
    virtual void DeleteEntry(const void* entry) = 0;
    virtual void Close(uintptr_t handle) = 0;
};

// Deletes every entry but cookies, with one buffer that grows only when an entry
// does not fit (and then fetches that entry again). Ends at the first error other
// than a too-small buffer (ERROR_NO_MORE_ITEMS normally), closes the enumeration
// when one was opened, and returns the error that ended the walk.
uint32_t ClearUrlCache(IUrlCacheEnumerator& cache);
