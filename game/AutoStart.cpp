#include "game/AutoStart.h"

std::wstring AutoStartCommand(const std::wstring& path) {
    if (path.find_first_of(L" \t") == std::wstring::npos) return path;
    return L"\"" + path + L"\"";
}
