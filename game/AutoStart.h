// Start with Windows: the command the machine-wide Run value holds, portable. The
// Win32 half, which writes the value, is game/AutoStartWin.h.
#pragma once

#include <string>

// The command stored in the Run value for the program at `path`: quoted when the
// path holds a space, since the shell splits an unquoted command there.
std::wstring AutoStartCommand(const std::wstring& path);
