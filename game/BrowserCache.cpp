#include "game/BrowserCache.h"

#include <vector>

uint32_t ClearUrlCache(IUrlCacheEnumerator& cache) {
    uint32_t bufferSize = kFirstCacheBufferSize;
    // 8-byte units: the entry record holds pointers and 64-bit times.
    std::vector<uint64_t> buffer;
    uintptr_t handle = 0;
    uint32_t error = kErrorInsufficientBuffer;
    for (;;) {
        uint32_t size = bufferSize;
        if (error == kErrorInsufficientBuffer) {
            std::vector<uint64_t>().swap(buffer);  // the old buffer goes before the new one comes
            buffer.resize((bufferSize + 7u) / 8u);
            if (!handle) handle = cache.FindFirst(buffer.data(), size, error);
            else cache.FindNext(handle, buffer.data(), size, error);
        } else if (error == 0) {
            if (!(cache.EntryType(buffer.data()) & kCookieCacheEntry)) cache.DeleteEntry(buffer.data());
            cache.FindNext(handle, buffer.data(), size, error);
        } else {
            break;
        }
        if (error == kErrorInsufficientBuffer) {
            // A too-small answer must ask for more than we offered; anything else
            // would have us fetch the same entry forever.
            if (size <= bufferSize || size > kMaxCacheBufferSize) break;
            bufferSize = size;
        }
    }
    std::vector<uint64_t>().swap(buffer);
    if (handle) cache.Close(handle);
    return error;
}
