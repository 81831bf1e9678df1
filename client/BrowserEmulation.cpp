/*
 * Cuts a path down to what follows its last slash or backslash.
 */
#include "client/BrowserEmulation.h"

std::wstring BrowserEmulationValueName(const std::wstring& exePath) {
    const size_t slash = exePath.find_last_of(L"\\/");
    return slash == std::wstring::npos ? exePath : exePath.substr(slash + 1);
}
