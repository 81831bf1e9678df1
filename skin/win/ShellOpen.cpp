/*
 * Hands an address to the shell without reporting whether it opened.
 */
#include "skin/win/ShellOpen.h"

#include <windows.h>
#include <shellapi.h>

void UiOpenInDefaultBrowser(const wchar_t* url) {
    if (!url || !*url) return;
    ::ShellExecuteW(nullptr, L"open", url, nullptr, nullptr, SW_SHOWNORMAL);
}
