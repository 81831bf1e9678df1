// When a page of the login overlay or the game window failed, and what the client
// tells the player then, without Windows: the client covers a failed page with its
// own page (the game's name, a reason, Retry) instead of the engine's error page.
#pragma once

#include <string>

// Whether a top-level navigation's error status means the page could not be shown:
// a network error of the browser's download (0x800C0002..0x800C00FF, but not a
// navigation that was only ended by a newer one, nor a page that came but found no
// viewer) or an HTTP status 400..599. Any
// other report (the engine's own, a code-download or security decision) is not the
// game being unreachable.
bool IsPageFailure(long status);

// One line for the player, in Chinese, about `status` (a page failure).
std::wstring PageFailureReason(long status);
