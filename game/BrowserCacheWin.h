// Clearing the browser cache, the Win32 half: the walk over WinINet's URL cache.
#pragma once

// Deletes every URL cache entry but cookies.
void ClearBrowserCache();
