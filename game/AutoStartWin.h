// Start with Windows, the Win32 half: the player's own Run value, which a standard
// user may write (the machine-wide one needs an administrator, and would start a
// file in a user-writable folder at every user's logon).
#pragma once

// Whether the per-user Run value named after the game holds this program's command.
bool IsAutoStartOn();

// Turns starting with Windows on (writes HKEY_CURRENT_USER's Run value named after
// the game, the program's quoted path, asking only for the right to set values) or
// off (deletes that value, and the machine-wide "TEST" value an older version wrote
// when it starts this program and may be deleted; silently not otherwise). Returns
// what the registry holds afterwards, as IsAutoStartOn does.
bool SetAutoStart(bool on);
