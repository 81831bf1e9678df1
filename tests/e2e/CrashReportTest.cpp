// Crash dumps the operator can read: a crash leaves a minidump under the user's local
// application data, read back here by the system's own minidump reader; at the next
// start a client whose configuration names a collector asks once about the newest
// dump, and only a yes sends it.
#include <windows.h>

#include <dbghelp.h>
#include <shlobj.h>

#include "ClientTest.h"

#include "app/Startup.h"
#include "tests/crash/CrashProbe.h"
#include "resources/PlayerText.h"

using namespace e2e;

namespace {

// Builds the path <local application data>\<clientName>\crashes. An empty result means the system
// gave no folder, and callers assert on that before they cut the path back and delete what it
// names.
std::wstring CrashFolder(const std::wstring& clientName) {
    wchar_t local[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, local))) return std::wstring();
    return std::wstring(local) + L"\\" + clientName + L"\\crashes";
}

// Plain file names without their folder; directories, "." and ".." among them, are left out. A
// missing or unreadable folder gives an empty list. The names are sorted because FindNextFileW
// promises no order.
std::vector<std::wstring> FilesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

// Replaces any file already at the path. The length comes from the string's size, so a zero byte
// inside the content is written too. ASSERT_NE needs a void function and leaves only this helper:
// a test that calls it runs on after the failure.
void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);
}

// What the system's minidump reader finds in a dump file.
struct DumpContents {
    // Set once both the thread list and the module list were read; a dump without an exception
    // still counts as read.
    bool read = false;
    // Stays 0 when the dump has no exception stream, which is what the abort case expects.
    DWORD exceptionCode = 0;
    DWORD exceptionThread = 0;
    std::vector<DWORD> threads;
    std::vector<std::wstring> modules;
};

// Fills the result stream by stream and gives up with `read` still false when the thread or module
// list is missing. The stream pointers point into `bytes`, so everything wanted is copied out
// before the function returns.
DumpContents ReadDump(const std::wstring& path) {
    DumpContents out;
    std::string bytes = ReadFileBytes(path);
    if (bytes.size() < 32) return out;
    void* base = bytes.data();
    MINIDUMP_DIRECTORY* dir = nullptr;
    void* stream = nullptr;
    ULONG size = 0;
    if (!MiniDumpReadDumpStream(base, ThreadListStream, &dir, &stream, &size) || !stream) return out;
    const auto* threads = static_cast<const MINIDUMP_THREAD_LIST*>(stream);
    for (ULONG i = 0; i < threads->NumberOfThreads; ++i) out.threads.push_back(threads->Threads[i].ThreadId);
    if (!MiniDumpReadDumpStream(base, ModuleListStream, &dir, &stream, &size) || !stream) return out;
    const auto* modules = static_cast<const MINIDUMP_MODULE_LIST*>(stream);
    for (ULONG i = 0; i < modules->NumberOfModules; ++i) {
        const RVA nameAt = modules->Modules[i].ModuleNameRva;
        if (nameAt + sizeof(ULONG32) > bytes.size()) continue;
        const auto* name = reinterpret_cast<const MINIDUMP_STRING*>(bytes.data() + nameAt);
        // MINIDUMP_STRING counts its length in bytes, not characters: a Length of 40 is a name of
        // 20 characters.
        out.modules.emplace_back(name->Buffer, name->Length / sizeof(WCHAR));
    }
    out.read = true;
    if (MiniDumpReadDumpStream(base, ExceptionStream, &dir, &stream, &size) && stream) {
        const auto* exception = static_cast<const MINIDUMP_EXCEPTION_STREAM*>(stream);
        out.exceptionCode = exception->ExceptionRecord.ExceptionCode;
        out.exceptionThread = exception->ThreadId;
    }
    return out;
}

// Ignores case, since Windows paths may differ in it. The size test comes first because the
// subtraction would wrap for a tail longer than the string.
bool EndsWith(const std::wstring& s, const std::wstring& tail) {
    return s.size() >= tail.size() && _wcsicmp(s.c_str() + s.size() - tail.size(), tail.c_str()) == 0;
}

// Runs the probe once per way of ending, then compares the file it left with the process id, exit
// code and exception code of that run.
TEST(CrashReport, ACrashLeavesADumpTheSystemsReaderAccepts) {
    const std::wstring probe = BesideDriver(L"crash_probe.exe");
    ASSERT_TRUE(FileExists(probe));
    const std::wstring folder = CrashFolder(kCrashProbeDumpName);
    ASSERT_FALSE(folder.empty());
    const struct {
        const wchar_t* how;
        DWORD exitCode;
        DWORD exceptionCode;  // 0: an ending without an exception (abort)
    } cases[] = {
        {L"dump null", 0xC0000005u, 0xC0000005u},
        {L"dump abort", kExitAbnormalEnd, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(c.how)));
        // Cuts off "\crashes" and removes the client's whole folder, so the single file counted
        // below can only come from this run.
        RemoveTree(folder.substr(0, folder.find_last_of(L'\\')));
        ClientProcess p;
        ASSERT_TRUE(p.Start(probe, c.how));
        DWORD code = 0;
        ASSERT_TRUE(p.WaitExit(ScaledTimeout(15000), &code));
        EXPECT_EQ(code, c.exitCode) << std::hex << code;
        const std::vector<std::wstring> files = FilesIn(folder);
        ASSERT_EQ(files.size(), 1u) << "one dump in " << testing::PrintToString(folder);
        EXPECT_EQ(files[0].rfind(L"crash-", 0), 0u);
        // The name carries the id of the process that crashed: for process 1234 it must end in
        // "-1234.dmp".
        EXPECT_TRUE(EndsWith(files[0], L"-" + std::to_wstring(p.Pid()) + L".dmp")) << testing::PrintToString(files[0]);
        const DumpContents dump = ReadDump(folder + L"\\" + files[0]);
        ASSERT_TRUE(dump.read) << "the minidump reader did not take the file";
        EXPECT_FALSE(dump.threads.empty());
        EXPECT_TRUE(std::any_of(dump.modules.begin(), dump.modules.end(), [](const std::wstring& m) {
            return EndsWith(m, L"\\crash_probe.exe");
        })) << "the program's own module is listed";
        EXPECT_EQ(dump.exceptionCode, c.exceptionCode) << std::hex << dump.exceptionCode;
        // Without an exception stream exceptionThread is 0 and names no thread, so the abort case
        // skips this check.
        if (c.exceptionCode) {
            EXPECT_NE(std::find(dump.threads.begin(), dump.threads.end(), dump.exceptionThread), dump.threads.end())
                << "the crashing thread is among the dump's threads";
        }
    }
    RemoveTree(folder.substr(0, folder.find_last_of(L'\\')));
}

// The player's answer is remembered per user under the client's own key.
void ForgetAnswers(const std::wstring& clientName) {
    // The result is ignored because the key may not exist yet. RegDeleteKeyW refuses a key that
    // has subkeys, so answers stored a level deeper would survive this.
    RegDeleteKeyW(HKEY_CURRENT_USER, (L"Software\\" + clientName).c_str());
}

// Gives each test an empty crash folder and no remembered answer, and clears both away again
// afterwards, also when an assertion failed.
class CrashReportOffer : public ClientTest {
protected:
    // Must equal the clientName written into the tests' configurations: the crash folder, the
    // registry key and the login window's title are all looked up by it.
    const std::wstring name_ = L"OrvantaReport";
    void SetUp() override {
        ClientTest::SetUp();
        folder_ = CrashFolder(name_);
        ASSERT_FALSE(folder_.empty());
        RemoveTree(folder_.substr(0, folder_.find_last_of(L'\\')));
        // Creates the missing parent as well, which was just removed. A folder that still exists
        // would return another code and fail here, so the test cannot start with old dumps.
        ASSERT_EQ(SHCreateDirectoryExW(nullptr, folder_.c_str(), nullptr), ERROR_SUCCESS);
        ForgetAnswers(name_);
    }
    void TearDown() override {
        ClientTest::TearDown();
        RemoveTree(folder_.substr(0, folder_.find_last_of(L'\\')));
        ForgetAnswers(name_);
    }
    // Follows the crash-<stamp>-<process id>.dmp pattern with a fixed id of 1, so the stamp alone
    // tells the dumps apart.
    std::wstring Dump(const wchar_t* stamp) const { return folder_ + L"\\crash-" + stamp + L"-1.dmp"; }
    // Starts `exe`; the question it asks before its login window, or null when the
    // login window came without one.
    HWND StartAndFindQuestion(const std::wstring& exe, ClientProcess** started) {
        // The process is handed back before the wait, so the caller can end it even when no
        // question came.
        ClientProcess& p = Launch(exe);
        *started = &p;
        HWND box = nullptr;
        WaitUntil(
            [&] {
                // The dialog is looked for before the login window, so a question wins if both are
                // found in one pass.
                std::vector<HWND> boxes = FindWindows(p.Pid(), L"#32770");
                box = boxes.empty() ? nullptr : boxes.front();
                return box || FindLoginWindow(p.Pid(), name_.c_str());
            },
            ScaledTimeout(15000));
        return box;
    }
    std::wstring folder_;
};

// The starts build on each other: files, remembered answers and the collector's request list carry
// over from step to step, so the order matters.
TEST_F(CrashReportOffer, AskedOnceAndSentOnlyAfterYes) {
    LoopbackListener collector;
    ASSERT_TRUE(collector.Started());
    const std::string url = "http://127.0.0.1:" + std::to_string(collector.Port()) + "/report";
    const std::wstring exe = VariantWithConfig(
        L"crash-report",
        ShippedConfigWith("<clientName value=\"OrvantaReport\" /><crashReportURL value=\"" + url + "\" />"));
    // Six dumps of earlier runs: the start keeps the newest five.
    const wchar_t* stamps[] = {L"20260101-000000", L"20260102-000000", L"20260103-000000",
                               L"20260104-000000", L"20260105-000000", L"20260106-000000"};
    // stamp[7] is the day's last digit, and to_string turns the wide character into its code: the
    // first file holds "MDMP dump of 49", the sixth "MDMP dump of 54".
    for (const wchar_t* stamp : stamps) WriteFileBytes(Dump(stamp), "MDMP dump of " + std::to_string(stamp[7]));

    // No: nothing is sent, the dump stays, the login window comes.
    ClientProcess* p = nullptr;
    HWND box = StartAndFindQuestion(exe, &p);
    ASSERT_NE(box, nullptr) << "no question about the last crash";
    EXPECT_EQ(MessageBoxText(box), kTextCrashReportQuestion) << testing::PrintToString(MessageBoxText(box));
    EXPECT_EQ(WindowText(box), name_);
    // Counted while the question is still open, so the oldest dump must be gone before the player
    // answers.
    EXPECT_EQ(FilesIn(folder_).size(), 5u) << "the newest five dumps are kept";
    EXPECT_FALSE(FileExists(Dump(stamps[0])));
    PostMessageW(box, WM_COMMAND, IDNO, 0);
    ASSERT_TRUE(WaitUntil(
        [&] {
            HWND login = FindLoginWindow(p->Pid(), name_.c_str());
            return login && IsWindowVisible(login);
        },
        ScaledTimeout(15000)))
        << "no login window after the answer";
    p->Kill();
    // Looked at after the client has ended, so no late request can slip past the check.
    EXPECT_TRUE(collector.Requests().empty()) << "a report was sent after a no";
    EXPECT_TRUE(FileExists(Dump(stamps[5])));

    // The same dump is not asked about again.
    EXPECT_EQ(StartAndFindQuestion(exe, &p), nullptr) << "asked twice about one dump";
    p->Kill();

    // A newer dump: yes sends it with the version; a collector's error keeps it.
    collector.SetStatus(500);
    // The explicit length of 11 (4 + 1 + 6) keeps the zero byte and what follows it; the body
    // check below then shows that the upload does not stop at a zero.
    WriteFileBytes(Dump(L"20260201-000000"), std::string("MDMP\0second", 11));
    box = StartAndFindQuestion(exe, &p);
    ASSERT_NE(box, nullptr);
    PostMessageW(box, WM_COMMAND, IDYES, 0);
    ASSERT_TRUE(WaitUntil([&] { return collector.Requests().size() == 1; }, ScaledTimeout(15000)));
    EXPECT_EQ(collector.Requests()[0], "POST /report HTTP/1.1");
    const std::string body = collector.Bodies()[0];
    EXPECT_NE(body.find(std::string("MDMP\0second", 11)), std::string::npos) << "the dump's bytes";
    // The line ends on both sides of the value make this an exact match: a longer version that
    // merely starts the same would fail.
    EXPECT_NE(body.find("name=\"version\"\r\n\r\n" ORVANTA_VERSION "\r\n"), std::string::npos) << body.substr(0, 400);
    EXPECT_NE(body.find("filename=\"crash-20260201-000000-1.dmp\""), std::string::npos);
    // A wait that is meant to run out: the file has to stay for the whole time, since a deletion
    // could come shortly after the response.
    EXPECT_FALSE(WaitUntil([&] { return !FileExists(Dump(L"20260201-000000")); }, ScaledTimeout(1500)))
        << "deleted although the collector did not take it";
    p->Kill();

    // Taken (200): deleted.
    collector.SetStatus(200);
    WriteFileBytes(Dump(L"20260301-000000"), "MDMP third");
    box = StartAndFindQuestion(exe, &p);
    ASSERT_NE(box, nullptr);
    PostMessageW(box, WM_COMMAND, IDYES, 0);
    // Two in total, counting the refused one: the new dump adds one request, and the kept dump is
    // not sent along with it.
    ASSERT_TRUE(WaitUntil([&] { return collector.Requests().size() == 2; }, ScaledTimeout(15000)));
    EXPECT_TRUE(WaitUntil([&] { return !FileExists(Dump(L"20260301-000000")); }, ScaledTimeout(5000)))
        << "a report the collector took stays";
    EXPECT_TRUE(FileExists(Dump(L"20260201-000000")));
}

// The collector listens although no configuration leads to it properly, so a request sent
// regardless would be noticed.
TEST_F(CrashReportOffer, NoCollectorNoQuestion) {
    LoopbackListener collector;
    ASSERT_TRUE(collector.Started());
    const struct {
        const char* name;
        std::string extra;
    } cases[] = {
        {"none", ""},
        {"plain http to another machine",
         "<crashReportURL value=\"http://reports.example:" + std::to_string(collector.Port()) + "/report\" />"},
    };
    // With a dump in place, a missing question can only be due to the configuration. One file
    // serves both cases because neither should get as far as an answer.
    WriteFileBytes(Dump(L"20260101-000000"), "MDMP");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's index, 0 or 1, keeps the two variants' names apart.
        const std::wstring exe =
            VariantWithConfig(L"crash-report-" + std::to_wstring(&c - cases),
                              ShippedConfigWith("<clientName value=\"OrvantaReport\" />" + c.extra));
        ClientProcess* p = nullptr;
        // Only an EXPECT, so that after a failure the client is still ended and the next case
        // still runs.
        EXPECT_EQ(StartAndFindQuestion(exe, &p), nullptr);
        p->Kill();
        EXPECT_TRUE(FileExists(Dump(L"20260101-000000")));
    }
    EXPECT_TRUE(collector.Requests().empty());
}

}  // namespace
