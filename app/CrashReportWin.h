// Crash dumps the operator can read: written when the process crashes, offered to the
// player at the next start when the configuration names a collector, sent only after
// a yes.
#pragma once

#include <windows.h>

#include <string>

struct CMicroClientConfig;

// %LOCALAPPDATA%\<clientName>\crashes, or empty when the folder cannot be named.
std::wstring CrashDumpFolder(const std::wstring& clientName);

// Makes WriteCrashDump ready: names the folder and loads the system's dump writer
// now, from the system folder only, since a crashed process must not load anything.
void PrepareCrashDumps(const std::wstring& clientName);

// Writes a minidump of this process (its threads, modules and, when given, the
// exception) into the prepared folder. Only the first call does anything; it takes no
// heap and no lock, and is silent whatever fails.
void WriteCrashDump(EXCEPTION_POINTERS* exception);

// At start: keeps the newest dumps only, and, when `config` names an allowed collector
// and the newest dump is one the player was not asked about, asks once; after a yes it
// sends that dump in the background and deletes it once the collector took it.
void OfferCrashReport(const CMicroClientConfig& config);
