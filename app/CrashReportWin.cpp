/*
 * Keeps crash dumps in a folder under the user's local application data and, if the player agrees,
 * posts the newest to a collector. PrepareCrashDumps has to run first: it leaves the dump writer
 * and the folder paths in the client context, where WriteCrashDump finds them at the moment of a
 * crash. On a later start OfferCrashReport thins out the folder, asks the player and hands an
 * Upload to SendReport, which runs on a worker thread and deletes the file after delivery.
 */
#include "app/CrashReportWin.h"

#include <dbghelp.h>
#include <shlobj.h>
#include <wininet.h>

#include <memory>
#include <string>
#include <vector>

#include "client/ClientConfig.h"
#include "client/ClientContext.h"
#include "client/CrashReport.h"
#include "client/UserSettings.h"
#include "client/UserSettingsWin.h"
#include "skin/win/Scoped.h"
#include "resources/PlayerText.h"
#include "skin/win/WinUtil.h"

#ifndef ORVANTA_VERSION_TEXT
#define ORVANTA_VERSION_TEXT "0.0.0.0"
#endif

namespace {

// Returns bare names without the folder; a folder that does not exist gives an empty list.
std::vector<std::wstring> FilesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        // Skipping directories also drops the "." and ".." entries, which the pattern matches too.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
    return names;
}

// A dump of this size is no minidump of ours; it is not read whole into memory.
constexpr size_t kLargestDump = 64LL * 1024 * 1024;

using ScopedInternet = ScopedResource<UiNullEmptyTraits<HINTERNET, &::InternetCloseHandle>>;

// POSTs `body` to `url`; the answer's HTTP status, 0 when there was none.
unsigned PostReport(const std::wstring& url, const std::wstring& agent, const std::string& body,
                    const std::string& boundary) {
    URL_COMPONENTSW parts = {};
    parts.dwStructSize = sizeof(parts);
    wchar_t host[256] = {}, path[2048] = {};
    // Given buffers with their lengths, InternetCrackUrlW copies the parts out as terminated
    // strings and fails when one does not fit, so an overlong host or path ends in 0.
    parts.lpszHostName = host;
    parts.dwHostNameLength = ARRAYSIZE(host);
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = ARRAYSIZE(path);
    if (!::InternetCrackUrlW(url.c_str(), 0, 0, &parts)) return 0;
    ScopedInternet session(::InternetOpenW(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session.IsValid()) return 0;
    ScopedInternet connection(
        ::InternetConnectW(session.Get(), host, parts.nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection.IsValid()) return 0;
    DWORD flags = INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI |
                  INTERNET_FLAG_NO_AUTH;
    // The scheme alone turns encryption on; a port written in the URL does not.
    if (parts.nScheme == INTERNET_SCHEME_HTTPS) flags |= INTERNET_FLAG_SECURE;
    ScopedInternet request(
        ::HttpOpenRequestW(connection.Get(), L"POST", path[0] ? path : L"/", nullptr, nullptr, nullptr, flags, 0));
    if (!request.IsValid()) return 0;
    const std::wstring headers =
        L"Content-Type: multipart/form-data; boundary=" + std::wstring(boundary.begin(), boundary.end()) + L"\r\n";
    if (!::HttpSendRequestW(request.Get(), headers.c_str(), static_cast<DWORD>(headers.size()),
                            const_cast<char*>(body.data()), static_cast<DWORD>(body.size())))
        return 0;
    DWORD status = 0, size = sizeof(status);
    if (!::HttpQueryInfoW(request.Get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        return 0;
    return status;
}

// Holds its own copies of the strings, because the worker can still be running after
// OfferCrashReport has returned.
struct Upload {
    std::wstring url;
    std::wstring path;
    std::wstring fileName;
    std::wstring product;
};

// The upload's own thread: the player does not wait for the network. A dump the
// collector did not take stays for the operator to fetch by other means.
DWORD WINAPI SendReport(void* parameter) {
    // Ownership is taken before anything can fail, so each return below frees the upload.
    const std::unique_ptr<Upload> upload(static_cast<Upload*>(parameter));
    std::string dump;
    if (!UiReadWholeFile(upload->path, dump, kLargestDump)) return 0;
    char boundary[64];
    // The result is 17 fixed characters plus two numbers of 8 hex digits, 33 in all, which fits
    // the 64.
    wsprintfA(boundary, "----OrvantaReport%08lX%08lX", ::GetTickCount(), ::GetCurrentProcessId());
    const std::string body = CrashReportBody(boundary, UiNarrowText(upload->product), ORVANTA_VERSION_TEXT,
                                             UiNarrowText(upload->fileName), dump);
    const std::string version = ORVANTA_VERSION_TEXT;
    const std::wstring agent = upload->product + L"/" + std::wstring(version.begin(), version.end());
    if (CrashReportDelivered(PostReport(upload->url, agent, body, boundary))) ::DeleteFileW(upload->path.c_str());
    return 0;
}

}  // namespace

std::wstring CrashDumpFolder(const std::wstring& clientName) {
    wchar_t local[MAX_PATH] = {};
    if (clientName.empty() || FAILED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, local)))
        return std::wstring();
    const std::wstring folder = std::wstring(local) + L"\\" + clientName + L"\\crashes";
    // The longest name adds 37 characters: "\crash-" 7, date 8, dash 1, time 6, dash 1, process id
    // up to 10, ".dmp" 4. A folder of 219 passes and gives a path of at most 256, below MAX_PATH;
    // one of 220 is refused.
    return folder.size() + 40 < MAX_PATH ? folder : std::wstring();  // room for a dump's name
}

void PrepareCrashDumps(const std::wstring& clientName) {
    const std::wstring folder = CrashDumpFolder(clientName);
    if (folder.empty()) return;
    CrashDumpState& dumps = Client().crashDumps;
    // Loaded now, not in the crash handler, where loading a DLL may no longer work.
    dumps.write = UiSystemFunction<CrashDumpState::Writer>(L"dbghelp.dll", "MiniDumpWriteDump");
    // Copied into plain arrays so that the crash path has no string to build on the heap.
    lstrcpynW(dumps.folder, folder.c_str(), MAX_PATH);
    // The parent is kept separately because CreateDirectoryW makes one level at a time, and on a
    // first crash neither folder may exist.
    lstrcpynW(dumps.parent, folder.substr(0, folder.find_last_of(L'\\')).c_str(), MAX_PATH);
}

void WriteCrashDump(EXCEPTION_POINTERS* exception) {
    // Plain data reached through a pointer: no allocation, no lock. Before start-up
    // made the context nothing was prepared either.
    ClientContext* context = ClientIfMade();
    if (!context) return;
    CrashDumpState& dumps = context->crashDumps;
    // The exchange hands 0 to the first caller only, so a second crashing thread, or a crash while
    // dumping, turns back here. The writer is tested first, so a call before preparation does not
    // use up the single attempt.
    if (!dumps.write || ::InterlockedExchange(&dumps.written, 1) != 0) return;
    ::CreateDirectoryW(dumps.parent, nullptr);
    ::CreateDirectoryW(dumps.folder, nullptr);
    SYSTEMTIME t;
    ::GetLocalTime(&t);
    wchar_t path[MAX_PATH + 64];
    wsprintfW(path, L"%s\\crash-%04u%02u%02u-%02u%02u%02u-%lu.dmp", dumps.folder, t.wYear, t.wMonth, t.wDay, t.wHour,
              t.wMinute, t.wSecond, ::GetCurrentProcessId());
    const HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    // The exception is attributed to the calling thread, so this has to run on the thread that
    // crashed. FALSE says the pointers belong to this process's own address space.
    MINIDUMP_EXCEPTION_INFORMATION info = {::GetCurrentThreadId(), exception, FALSE};
    const BOOL ok = dumps.write(::GetCurrentProcess(), ::GetCurrentProcessId(), file, MiniDumpNormal,
                                exception ? &info : nullptr, nullptr, nullptr);
    ::CloseHandle(file);
    // A half-written file must not stay, or the next start could offer it as the newest dump.
    if (!ok) ::DeleteFileW(path);
}

void OfferCrashReport(const CMicroClientConfig& config) {
    std::wstring folder = CrashDumpFolder(config.clientName);
    if (folder.empty()) return;
    std::vector<std::wstring> names = FilesIn(folder);
    folder += L'\\';
    for (const std::wstring& old : CrashDumpsBeyond(names, kCrashDumpsKept)) ::DeleteFileW((folder + old).c_str());
    const std::wstring newest = NewestCrashDump(names);
    const UserSettings settings(config.clientName);
    std::wstring lastAsked;
    settings.Read(kSettingCrashReportAsked, lastAsked);
    if (!ShouldOfferCrashReport(config.crashReportURL, newest, lastAsked)) return;
    // Asked once for each dump, whatever the answer: a no is not asked again.
    settings.Write(kSettingCrashReportAsked, newest);
    // The second button is the default, so pressing Enter without reading means no.
    const int answer = ::MessageBoxW(nullptr, kTextCrashReportQuestion, config.clientName.c_str(),
                                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_SETFOREGROUND);
    if (answer != IDYES) return;
    // The worker owns the upload once it has started; only when it cannot start is it still ours
    // to delete.
    auto* upload = new Upload{config.crashReportURL, folder + newest, newest, config.clientName};
    if (!UiStartDetachedWorker(SendReport, upload)) delete upload;
}
