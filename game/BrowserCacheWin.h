// Clearing the browser cache, the Win32 half: the walk over WinINet's URL cache.
#pragma once

#include <windows.h>

// Deletes every URL cache entry but cookies, here and now.
void ClearBrowserCache();

// The same on a thread of its own, so the windows keep painting and answering while
// a large cache is walked; `doneMessage` is posted to `notify` at the end. While a
// walk runs another is not started: false, and nothing happens.
bool StartClearingBrowserCache(HWND notify, UINT doneMessage);
// Whether a walk started so is still running.
bool IsClearingBrowserCache();
