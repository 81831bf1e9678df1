#include "app/Startup.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <csignal>
#include <cstdlib>
#include <cwchar>
#include <exception>
#include <optional>

#include "app/CrashReportWin.h"
#include "client/Brand.h"
#include "client/StageWindows.h"
#include "client/BrowserEmulation.h"
#include "client/ClientContext.h"
#include "client/SoundWin.h"
#include "login/LoginStage.h"
#include "login/LoginWindow.h"
#include "skin/core/Markup.h"
#include "skin/win/ComPtr.h"
#include "skin/win/ModuleState.h"
#include "skin/win/PaintManager.h"
#include "skin/win/Scoped.h"
#include "resources/PlayerText.h"
#include "skin/win/WinUtil.h"

bool MakeShortcutPath(const wchar_t* desktop, std::wstring& path) {
    path = desktop ? desktop : L"";
    path += L"//";
    path += ORVANTA_SHORTCUT_NAME;
    return path.size() < MAX_PATH;  // the terminator must fit too
}

void WriteDesktopShortcut() {
    ComPtr<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid())))
        return;
    const std::wstring exePath = UiModulePath();
    if (exePath.empty()) return;
    link->SetPath(exePath.c_str());
    ComPtr<IPersistFile> file;
    if (FAILED(link.As(IID_IPersistFile, file))) return;
    wchar_t desktop[MAX_PATH] = {};
    std::wstring lnkPath;
    if (::SHGetSpecialFolderPathW(nullptr, desktop, CSIDL_DESKTOP, FALSE) && MakeShortcutPath(desktop, lnkPath)) {
        file->Save(lnkPath.c_str(), FALSE);
    }
}

HANDLE CreateSingleInstanceMutex(const wchar_t* name, bool* alreadyRunning) {
    // Creating and testing in one call leaves no gap in which two instances starting
    // together could both miss each other.
    ::SetLastError(ERROR_SUCCESS);
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name);
    DWORD err = ::GetLastError();
    // A marker we may not open (another user's instance) means one runs as well.
    *alreadyRunning = (mutex && err == ERROR_ALREADY_EXISTS) || (!mutex && err == ERROR_ACCESS_DENIED);
    return mutex;
}

namespace {

// A dump for the operator first; then EXCEPTION_EXECUTE_HANDLER: the system ends the
// process at once, with the exception's code as its exit code, and starts no debugger
// and no report.
LONG WINAPI SilentExceptionFilter(EXCEPTION_POINTERS* exception) {
    WriteCrashDump(exception);
    return EXCEPTION_EXECUTE_HANDLER;
}

void SilentAbort(int) {
    EndProcessSilently();
}

}  // namespace

void EndProcessSilently() {
    WriteCrashDump(nullptr);  // where abort() or terminate() was called: no exception to record
    // Straight to the kernel: no run-time message, no atexit work in a broken process.
    ::TerminateProcess(::GetCurrentProcess(), kExitAbnormalEnd);
    std::_Exit(kExitAbnormalEnd);  // not reached
}

ErrorReportFlagsSetter SystemErrorReportFlagsSetter() {
    // Looked up, not imported: systems before Vista have no WerSetFlags, and an
    // import they cannot resolve would keep the program from starting at all.
    return UiSystemFunction<ErrorReportFlagsSetter>(L"kernel32.dll", "WerSetFlags");
}

void InstallCrashHandling(ErrorReportFlagsSetter setReportFlags) {
    // A fail-fast ending (a corrupted heap, for one) goes straight to
    // the system's error reporting, past every filter below; without this it would
    // ask the player whether to send a report or look for a solution online. The
    // setting is this process's own: started programs do not inherit it.
    if (setReportFlags) setReportFlags(WER_FAULT_REPORTING_NO_UI);
    // msvcrt's abort writes "abnormal program termination" before it raises SIGABRT,
    // and for a GUI program "writes" means a message box. To the error stream, which
    // a GUI program does not have, it is written nowhere.
    _set_error_mode(_OUT_TO_STDERR);
    std::signal(SIGABRT, SilentAbort);
    std::set_terminate(EndProcessSilently);
    ::SetUnhandledExceptionFilter(SilentExceptionFilter);
}

namespace {

// A login layout the kit cannot read ends the process inside the window's creation,
// before start-up's own COM: the shortcut is written with COM of its own.
void WriteShortcutBeforeLayoutFailureExit() {
    const ScopedComInit com;
    if (com.Ready()) WriteDesktopShortcut();
}

}  // namespace

int RunClient(HINSTANCE instance) {
    CPaintManagerUI::SetInstance(instance);
    CPaintManagerUI::SetResourceDll(instance);

    // COM for the rest of the run (uninitialised last, and only when this
    // succeeded), with the desktop shortcut written at once. Every start writes the
    // shortcut; a start that shows the login window does it only once the window's
    // first frame is on screen, since the player waits for that, not for the shortcut.
    // A start that never gets there because the login layout cannot be read writes it
    // just before the kit's message.
    UiModule().beforeLayoutFailureExit = WriteShortcutBeforeLayoutFailureExit;
    std::optional<ScopedComInit> com;
    const auto startComAndShortcut = [&com] {
        UiModule().beforeLayoutFailureExit = nullptr;  // written here: once is enough
        com.emplace();
        if (com->Ready()) WriteDesktopShortcut();
        // The player's sound as the last run left it (muted stays muted).
        Client().sound.Load();
    };

    int exitCode = 0;
    {
        CMarkup configDocument;
        LoadClientConfig(configDocument);

        CMicroClientLogin* login = GetMicroClientLogin();
        PrepareCrashDumps(Client().config.clientName);
        InstallCrashHandling();

        bool alreadyRunning = false;
        const ScopedHandle mutex(CreateSingleInstanceMutex(Client().config.clientName.c_str(), &alreadyRunning));
        if (alreadyRunning) {
            startComAndShortcut();
            ::MessageBoxW(nullptr, kTextAlreadyRunning, kTextNoticeCaption, MB_OK | MB_ICONINFORMATION);
            // The player wanted the game: the running one comes to the front instead.
            BringRunningInstanceForward(Client().config.clientName);
        } else {
            // Asked before the login window, about the last run's crash (only when the
            // configuration names where a report may go).
            OfferCrashReport(Client().config);
            // Pages need the browser's current document mode, and the browser's own
            // protections against them, asked for before the first browser control exists.
            RequestCurrentBrowserMode();
            RequestBrowserProtections();
            // The login window presents its frame as it is shown; the browser in its
            // overlay is made once the message loop runs, after COM.
            if (login->Create(nullptr, kLoginCreationTitle, kLoginWindowStyle, 0, 0, 0, 0, 0) == nullptr) {
                startComAndShortcut();
                exitCode = kExitNoLoginWindow;
            } else {
                // Already centred by itself, before it was first shown.
                ::ShowWindow(login->GetHWND(), SW_SHOWNORMAL);
                startComAndShortcut();
                CPaintManagerUI::MessageLoop();
            }
        }
    }
    return exitCode;
}
