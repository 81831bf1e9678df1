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

// The system's value of the same name (werapi.h), which not every SDK defines.
#ifndef WER_FAULT_REPORTING_NO_UI
#define WER_FAULT_REPORTING_NO_UI 0x00000020
#endif

// kernel32's WerSetFlags: how the system's error reporting treats this process.
using ErrorReportFlagsSetter = HRESULT(WINAPI*)(DWORD flags);
// WerSetFlags as this system's kernel32 exports it, or null where it has none.
ErrorReportFlagsSetter SystemErrorReportFlagsSetter();

// For the rest of the run an unhandled exception, abort() or std::terminate() ends
// the process at once and silently: no message box, no debugger, no error report;
// a dump is written first when PrepareCrashDumps made that ready.
// An ending the filters never see (a fail-fast) is reported without a dialog:
// `setReportFlags` (WerSetFlags; skipped when null) is asked for no interface.
// Nothing process-wide is changed that programs the client starts would inherit.
void InstallCrashHandling(ErrorReportFlagsSetter setReportFlags = SystemErrorReportFlagsSetter());
// Ends the process at once with kExitAbnormalEnd.
[[noreturn]] void EndProcessSilently();

int RunClient(HINSTANCE instance);
