// The process shell: everything wWinMain does, in order, from COM to shutdown.
#pragma once

#include <windows.h>

#include <string>

// Exit code when the login window cannot be created: without it nothing could end
// the message loop, so start-up gives up instead of waiting forever.
constexpr int kExitNoLoginWindow = 2;

// Writes (or overwrites) the desktop shortcut to this program. Silent on failure.
void WriteDesktopShortcut();

// Desktop folder + "//" + shortcut name, or false when it would not fit MAX_PATH.
bool MakeShortcutPath(const wchar_t* desktop, std::wstring& path);

// Creates the named single-instance marker. *alreadyRunning is set when another
// instance holds it. The handle (possibly null) is closed at shutdown.
HANDLE CreateSingleInstanceMutex(const wchar_t* name, bool* alreadyRunning);

// Exit code of a run ended by abort() or std::terminate(): the run time's own code
// for abort. An exception nothing handles ends the process with the exception's
// code instead (0xC0000005 for an access violation).
constexpr unsigned kExitAbnormalEnd = 3;

// For the rest of the run an unhandled exception, abort() or std::terminate() ends
// the process at once and silently: no message box, no debugger, no error report.
// Nothing process-wide is changed that programs the client starts would inherit.
void InstallCrashHandling();
// Ends the process at once with kExitAbnormalEnd.
[[noreturn]] void EndProcessSilently();

int RunClient(HINSTANCE instance);
