// A GUI program that sets up crash handling exactly as the client's start-up does,
// for the end-to-end crash test. Its first argument says what it does next:
//   abort | terminate | null   end that way (null: a write through a null pointer);
//   length-error               grows a string past its maximum (the library's own error);
//   terminate-marked           first makes SIGABRT end the process with kCrashProbeAbortMarker,
//                              so an std::terminate() that went through abort() shows;
//   settings                   exits with kCrashProbeSettingsHeld when the process-wide settings
//                              are what start-up should leave (see below);
//   report-flags               installs the crash handling with a recorder in place of
//                              WerSetFlags; exits with kCrashProbeSettingsHeld when it was asked
//                              once, for no error-report dialog (6: not asked, 7: asked otherwise);
//   dump <how>                 prepares crash dumps under kCrashProbeDumpName first, then
//                              goes on as <how>;
//   debugger PID EVENT         stands in for the system's post-mortem debugger: writes
//                              a file beside itself, signals EVENT and ends.
#include <windows.h>

#include <csignal>
#include <cstdlib>
#include <cwchar>
#include <exception>
#include <string>

#include "app/CrashReportWin.h"
#include "app/Startup.h"
#include "tests/crash/CrashProbe.h"

namespace {

bool Is(const wchar_t* a, const wchar_t* b) {
    return std::wcsncmp(a, b, std::wcslen(b)) == 0;
}

using ErrorReportFlagsGetter = HRESULT(WINAPI*)(HANDLE process, DWORD* flags);

void* Kernel32Export(const char* name) {
    return reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), name));
}

// What start-up should have left: the run time's messages go to the (absent) error
// stream, no process-wide error mode that child processes would inherit, a
// top-level filter that ends the process, and the system's error reporting asked
// for no dialog. Wine's WerGetFlags answers E_NOTIMPL, so there only the lookup of
// WerSetFlags is seen here; the "report-flags" run shows what it is asked.
UINT CheckSettings() {
    const int errorMode = _set_error_mode(3 /* _REPORT_ERRMODE */);
    const UINT processMode = ::GetErrorMode();
    const LPTOP_LEVEL_EXCEPTION_FILTER filter = ::SetUnhandledExceptionFilter(nullptr);
    EXCEPTION_RECORD record = {};
    record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
    CONTEXT context = {};
    EXCEPTION_POINTERS pointers = {&record, &context};
    if (errorMode != _OUT_TO_STDERR) return 1;
    if (processMode & (SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX)) return 2;
    if (!filter || filter(&pointers) != EXCEPTION_EXECUTE_HANDLER) return 3;
    if (reinterpret_cast<void*>(SystemErrorReportFlagsSetter()) != Kernel32Export("WerSetFlags")) return 4;
    const auto getFlags = reinterpret_cast<ErrorReportFlagsGetter>(Kernel32Export("WerGetFlags"));
    DWORD reportFlags = 0;
    if (getFlags && getFlags(::GetCurrentProcess(), &reportFlags) == S_OK &&
        (reportFlags & WER_FAULT_REPORTING_NO_UI) == 0)
        return 5;
    return kCrashProbeSettingsHeld;
}

struct {
    int calls = 0;
    DWORD flags = 0;
} g_reportFlagsAsked;

HRESULT WINAPI RecordReportFlags(DWORD flags) {
    ++g_reportFlagsAsked.calls;
    g_reportFlagsAsked.flags = flags;
    return S_OK;
}

UINT CheckReportFlagsAsked() {
    InstallCrashHandling(RecordReportFlags);
    if (g_reportFlagsAsked.calls != 1) return 6;
    if (g_reportFlagsAsked.flags != WER_FAULT_REPORTING_NO_UI) return 7;
    return kCrashProbeSettingsHeld;
}

int ActAsDebugger(const wchar_t* args) {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring marker(path);
    marker = marker.substr(0, marker.find_last_of(L"\\/") + 1) + kCrashProbeDebuggerMarker;
    HANDLE f = ::CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) ::CloseHandle(f);
    // "PID EVENT": let the crashed process go on.
    wchar_t* end = nullptr;
    std::wcstoul(args, &end, 10);
    const auto event = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(std::wcstoull(end, nullptr, 10)));
    if (event) ::SetEvent(event);
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    const wchar_t* how = commandLine ? commandLine : L"";
    if (Is(how, L"debugger ")) return ActAsDebugger(how + 9);
    if (Is(how, L"report-flags")) return static_cast<int>(CheckReportFlagsAsked());
    if (Is(how, L"dump ")) {
        PrepareCrashDumps(kCrashProbeDumpName);
        how += 5;
    }
    InstallCrashHandling();
    if (Is(how, L"settings")) return static_cast<int>(CheckSettings());
    if (Is(how, L"abort")) std::abort();
    if (Is(how, L"terminate-marked")) {
        std::signal(SIGABRT, [](int) { ::TerminateProcess(::GetCurrentProcess(), kCrashProbeAbortMarker); });
        std::terminate();
    }
    if (Is(how, L"terminate")) std::terminate();
    if (Is(how, L"length-error")) {
        std::wstring text(L"x");
        text.resize(text.max_size() + 1);  // the library reports this as its length error
    }
    if (Is(how, L"null")) {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    return 0;
}
