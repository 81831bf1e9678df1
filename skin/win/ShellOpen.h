// Opening a web address in the player's default browser: the one call that does it.
#pragma once

// Hands `url` to the shell's "open" verb. The caller decides that it is a web
// address the player may open (the navigation policy does); a null or empty address
// opens nothing.
void UiOpenInDefaultBrowser(const wchar_t* url);
