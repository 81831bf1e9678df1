#include "game/BrowserCacheWin.h"

#include <windows.h>
#include <wininet.h>

#include "client/ClientContext.h"
#include "game/BrowserCache.h"
#include "skin/win/WinUtil.h"

namespace {

// The WinINet URL cache behind the cache walk.
class WinInetCache : public IUrlCacheEnumerator {
public:
    // `paced`: a short pause every so many deletions, so that a walk in the
    // background leaves the system (and the windows' own calls into it) room.
    explicit WinInetCache(bool paced = false) : m_paced(paced) {}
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
        if (m_paced && ++m_deleted % kDeletionsBetweenPauses == 0) ::Sleep(1);
    }
    void Close(uintptr_t handle) override { ::FindCloseUrlCache(reinterpret_cast<HANDLE>(handle)); }

private:
    static constexpr unsigned kDeletionsBetweenPauses = 16;
    bool m_paced;
    unsigned m_deleted = 0;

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

namespace {

struct ClearRequest {
    HWND notify;
    UINT doneMessage;
    // The flag of the context the walk started in (Client().cacheWalking), which
    // outlives the walk: the process's is never destroyed, and a test waits for
    // the end before its own goes.
    volatile LONG* walking;
};

DWORD WINAPI ClearOnItsOwn(void* parameter) {
    const ClearRequest request = *static_cast<ClearRequest*>(parameter);
    delete static_cast<ClearRequest*>(parameter);
    // Background work: below the windows, for the processor and for the disk.
    if (!::SetThreadPriority(::GetCurrentThread(), THREAD_MODE_BACKGROUND_BEGIN))
        ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    WinInetCache cache(true);
    ClearUrlCache(cache);
    ::InterlockedExchange(request.walking, 0);
    // A window that went meanwhile (the program ended) simply gets nothing.
    ::PostMessageW(request.notify, request.doneMessage, 0, 0);
    return 0;
}

}  // namespace

bool StartClearingBrowserCache(HWND notify, UINT doneMessage) {
    volatile LONG* walking = &Client().cacheWalking;
    if (::InterlockedCompareExchange(walking, 1, 0) != 0) return false;
    auto* request = new ClearRequest{notify, doneMessage, walking};
    if (!UiStartDetachedWorker(ClearOnItsOwn, request)) {
        delete request;
        ::InterlockedExchange(walking, 0);
        return false;
    }
    return true;
}

bool IsClearingBrowserCache() {
    return ::InterlockedCompareExchange(&Client().cacheWalking, 0, 0) != 0;
}
