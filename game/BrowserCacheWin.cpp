#include "game/BrowserCacheWin.h"

#include <windows.h>
#include <wininet.h>

#include "game/BrowserCache.h"

namespace {

// The WinINet URL cache behind the cache walk.
class WinInetCache : public IUrlCacheEnumerator {
public:
    uintptr_t FindFirst(void* entry, uint32_t& size, uint32_t& error) override {
        DWORD inOut = size;
        HANDLE h = ::FindFirstUrlCacheEntryW(nullptr, static_cast<INTERNET_CACHE_ENTRY_INFOW*>(entry), &inOut);
        Finish(h != nullptr, inOut, size, error);
        return reinterpret_cast<uintptr_t>(h);
    }
    void FindNext(uintptr_t handle, void* entry, uint32_t& size, uint32_t& error) override {
        DWORD inOut = size;
        BOOL ok = ::FindNextUrlCacheEntryW(reinterpret_cast<HANDLE>(handle),
                                           static_cast<INTERNET_CACHE_ENTRY_INFOW*>(entry), &inOut);
        Finish(ok != FALSE, inOut, size, error);
    }
    uint32_t EntryType(const void* entry) override {
        return static_cast<const INTERNET_CACHE_ENTRY_INFOW*>(entry)->CacheEntryType;
    }
    void DeleteEntry(const void* entry) override {
        const wchar_t* url = static_cast<const INTERNET_CACHE_ENTRY_INFOW*>(entry)->lpszSourceUrlName;
        if (url) ::DeleteUrlCacheEntryW(url);
    }
    void Close(uintptr_t handle) override { ::FindCloseUrlCache(reinterpret_cast<HANDLE>(handle)); }

private:
    static void Finish(bool ok, DWORD reported, uint32_t& size, uint32_t& error) {
        error = ok ? 0u : static_cast<uint32_t>(::GetLastError());
        if (!ok) size = reported;
    }
};

}  // namespace

void ClearBrowserCache() {
    WinInetCache cache;
    ClearUrlCache(cache);
}
