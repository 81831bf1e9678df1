// Start with Windows, portable: the command the per-user Run value holds, and
// whether a Run value starts this program. The Win32 half, which reads and writes
// the values, is game/AutoStartWin.h.
#pragma once

#include <string>

// The command stored in the Run value for the program at `path`: the path in
// quotes, so that the shell never splits it at a space. Empty for an empty path.
std::wstring AutoStartCommand(const std::wstring& path);

// Whether the Run value `command` starts the program at `path`: the path bare or
// quoted, letter case aside (Windows paths are not case-sensitive), white space
// around it ignored. An empty path is no program.
bool AutoStartCommandIsFor(const std::wstring& command, const std::wstring& path);
