// The client's crash handling, as start-up installs it, run on its own by the crash
// probe: abort(), std::terminate() and a write through a null pointer each end the
// process at once, with no dialog of any kind, no post-mortem debugger and the
// documented exit code.
//
// Wine's run time never shows its abort message, so the run-time setting that keeps
// it away on Windows is checked directly (the probe's "settings" run), and so is
// what the system's error reporting is asked for (the "report-flags" run). A registered
// post-mortem debugger (the probe itself, which leaves a file behind) shows whether
// an exception reached the system's last-chance handling.
#include "ClientTest.h"

#include "app/Startup.h"
#include "tests/crash/CrashProbe.h"

using namespace e2e;

namespace {

const wchar_t kAeDebugKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug";

// Every visible dialog of any process.
std::vector<HWND> Dialogs() {
    std::vector<HWND> found;
    EnumWindows(
        [](HWND w, LPARAM p) CALLBACK -> BOOL {
            if (IsWindowVisible(w) && WindowClass(w) == L"#32770")
                reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

void EndProcessOf(HWND w) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (HANDLE h = OpenProcess(PROCESS_TERMINATE, FALSE, pid)) {
        TerminateProcess(h, 1);
        CloseHandle(h);
    }
}

// Registers the probe as the system's post-mortem debugger for the test's length.
class ProbeAsDebugger {
public:
    explicit ProbeAsDebugger(const std::wstring& probe) {
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kAeDebugKey, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr,
                            &key_, nullptr) != ERROR_SUCCESS) {
            key_ = nullptr;
            return;
        }
        Save(L"Debugger", debugger_, hadDebugger_);
        Save(L"Auto", auto_, hadAuto_);
        Set(L"Debugger", L"\"" + probe + L"\" debugger %ld %ld");
        Set(L"Auto", L"1");
    }
    ~ProbeAsDebugger() {
        if (!key_) return;
        Restore(L"Debugger", debugger_, hadDebugger_);
        Restore(L"Auto", auto_, hadAuto_);
        RegCloseKey(key_);
    }
    bool Ready() const { return key_ != nullptr; }

private:
    void Save(const wchar_t* name, std::wstring& value, bool& had) {
        wchar_t buf[1024] = {};
        DWORD bytes = sizeof(buf) - sizeof(wchar_t);
        had = RegQueryValueExW(key_, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &bytes) == ERROR_SUCCESS;
        value = buf;
    }
    void Set(const wchar_t* name, const std::wstring& value) {
        RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    void Restore(const wchar_t* name, const std::wstring& value, bool had) {
        if (had) Set(name, value);
        else RegDeleteValueW(key_, name);
    }

    HKEY key_ = nullptr;
    std::wstring debugger_, auto_;
    bool hadDebugger_ = false, hadAuto_ = false;
};

std::wstring Probe() {
    return BesideDriver(L"crash_probe.exe");
}

std::wstring DebuggerMarker() {
    const std::wstring probe = Probe();
    return probe.substr(0, probe.find_last_of(L"\\/") + 1) + kCrashProbeDebuggerMarker;
}

TEST(CrashExit, StartUpLeavesTheRunTimeQuietAndTheProcessSettingsAlone) {
    ASSERT_TRUE(FileExists(Probe())) << "missing crash_probe.exe beside the driver";
    ClientProcess p;
    ASSERT_TRUE(p.Start(Probe(), L"settings"));
    DWORD code = 0;
    ASSERT_TRUE(p.WaitExit(kExitTimeout, &code));
    EXPECT_EQ(code, kCrashProbeSettingsHeld)
        << "1: the run time's messages still go to a message box, 2: a process-wide error mode is set, "
           "3: no top-level filter that ends the process, 4: kernel32's WerSetFlags is not the one looked up, "
           "5: the system's error reporting may still show a dialog; got "
        << code;
}

// Wine cannot say what its error reporting was asked (WerGetFlags is not implemented
// there), so the probe hands the crash handling a recorder in WerSetFlags' place.
TEST(CrashExit, StartUpAsksTheSystemForNoErrorReportDialog) {
    ASSERT_TRUE(FileExists(Probe())) << "missing crash_probe.exe beside the driver";
    ClientProcess p;
    ASSERT_TRUE(p.Start(Probe(), L"report-flags"));
    DWORD code = 0;
    ASSERT_TRUE(p.WaitExit(kExitTimeout, &code));
    EXPECT_EQ(code, kCrashProbeSettingsHeld)
        << "6: the error-report flags were not set exactly once, 7: they were not WER_FAULT_REPORTING_NO_UI; got "
        << code;
}

TEST(CrashExit, EveryAbnormalEndIsSilentWithItsExitCode) {
    ASSERT_TRUE(FileExists(Probe())) << "missing crash_probe.exe beside the driver";
    ASSERT_TRUE(Dialogs().empty()) << "a dialog was open before the test";
    ProbeAsDebugger debugger(Probe());
    ASSERT_TRUE(debugger.Ready());
    struct Case {
        const wchar_t* how;
        DWORD exitCode;
    };
    const Case cases[] = {
        {L"abort", kExitAbnormalEnd},
        {L"terminate", kExitAbnormalEnd},
        {L"terminate-marked", kExitAbnormalEnd},  // not kCrashProbeAbortMarker: abort() is not on the way
        {L"null", 0xC0000005u},                   // the access violation's own code
        {L"length-error", kExitAbnormalEnd},      // the library's own errors end the same way
        {L"dump null", 0xC0000005u},              // and the same with a dump written first
        {L"dump abort", kExitAbnormalEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "crash probe " << testing::PrintToString(std::wstring(c.how)));
        DeleteFileW(DebuggerMarker().c_str());
        ClientProcess p;
        ASSERT_TRUE(p.Start(Probe(), c.how));
        std::vector<HWND> dialogs;
        auto collect = [&] {
            for (HWND d : Dialogs())
                if (std::find(dialogs.begin(), dialogs.end(), d) == dialogs.end()) dialogs.push_back(d);
        };
        DWORD code = 12345;
        // Watch for a dialog of any process until the probe has ended.
        const bool ended = WaitUntil(
            [&] {
                collect();
                return p.WaitExit(0, &code);
            },
            15000);
        collect();
        for (HWND d : dialogs) {
            ADD_FAILURE() << "a dialog appeared: " << testing::PrintToString(WindowText(d));
            EndProcessOf(d);
        }
        ASSERT_TRUE(ended) << "the probe did not end";
        EXPECT_EQ(code, c.exitCode) << std::hex << code;
        EXPECT_FALSE(FileExists(DebuggerMarker())) << "the post-mortem debugger was started";
    }
    DeleteFileW(DebuggerMarker().c_str());
}

}  // namespace
