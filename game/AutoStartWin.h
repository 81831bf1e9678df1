// Start with Windows, the Win32 half: the machine-wide Run value.
#pragma once

// Writes the program's path as the machine-wide Run value "TEST". False when the
// key could not be opened or the value not written (the popup then stays shown).
bool RegisterAutoStart();
