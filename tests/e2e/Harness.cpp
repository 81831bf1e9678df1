/*
 * Lets end-to-end tests launch the client executable, find and drive its windows from outside the
 * process, and read or rewrite the resources embedded in a copy of it. A test starts a process,
 * then hands its pid to the window searches; these are repeated through WaitUntil because another
 * process creates its windows in its own time. Timeouts passed in by callers go through
 * ScaledTimeout, so one environment variable stretches them on slow machines. Resource edits work
 * on an executable file on disk and report failure through their return value.
 */
#include "Harness.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace e2e {

namespace {

std::wstring ModuleDir() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring p(path);
    return p.substr(0, p.find_last_of(L"\\/"));
}

std::wstring EnvVar(const wchar_t* name) {
    wchar_t buf[4096];
    DWORD n = GetEnvironmentVariableW(name, buf, 4096);
    // When the buffer is too small the call returns the size needed, not a length, so a value of
    // 4096 characters or more is treated like an unset variable.
    return (n > 0 && n < 4096) ? std::wstring(buf, n) : std::wstring();
}

// Folds both kinds of resource name into one string form: integer id 24 becomes "#24", a string
// name stays as it is. ResPtr reverses this.
std::wstring ResName(LPCWSTR name) {
    if (IS_INTRESOURCE(name)) return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name));
    return name;
}

// For a string name the result points into s, so s must outlive every use of the pointer. "#24"
// skips the first character and turns back into integer id 24.
LPCWSTR ResPtr(const std::wstring& s) {
    if (!s.empty() && s[0] == L'#') return MAKEINTRESOURCEW(_wtoi(s.c_str() + 1));
    return s.c_str();
}

struct Captured {
    ResourceId id;
    std::string bytes;
};

// Walks types, then names, then languages in nested enumerations. The two outer callbacks store
// their key in ctx, and the innermost one combines them with the language and a copy of the data.
// An empty result means either that the file could not be opened or that it has no resources.
std::vector<Captured> CaptureResources(const std::wstring& exe) {
    std::vector<Captured> out;
    // Mapping as a data file runs none of the executable's code and also works when its bitness
    // differs from the driver's.
    HMODULE mod = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!mod) return out;
    struct Ctx {
        HMODULE mod;
        std::vector<Captured>* out;
        std::wstring type, name;
    } ctx{mod, &out, {}, {}};
    // CALLBACK on every lambda handed to the system: the 32-bit driver (run in the
    // emulated 32-bit guest) needs stdcall, which the 64-bit build ignores.
    EnumResourceTypesW(
        mod,
        [](HMODULE m, LPWSTR type, LONG_PTR p) CALLBACK -> BOOL {
            auto* c = reinterpret_cast<Ctx*>(p);
            c->type = ResName(type);
            EnumResourceNamesW(
                m, type,
                [](HMODULE m2, LPCWSTR t, LPWSTR name, LONG_PTR p2) CALLBACK -> BOOL {
                    auto* c2 = reinterpret_cast<Ctx*>(p2);
                    c2->name = ResName(name);
                    EnumResourceLanguagesW(
                        m2, t, name,
                        [](HMODULE m3, LPCWSTR t3, LPCWSTR n3, WORD lang, LONG_PTR p3) CALLBACK -> BOOL {
                            auto* c3 = reinterpret_cast<Ctx*>(p3);
                            HRSRC r = FindResourceExW(m3, t3, n3, lang);
                            // TRUE continues the enumeration; FALSE here would drop the remaining
                            // languages.
                            if (!r) return TRUE;
                            HGLOBAL g = LoadResource(m3, r);
                            const char* data = static_cast<const char*>(LockResource(g));
                            DWORD size = SizeofResource(m3, r);
                            // The bytes must be copied, since the locked pointer refers to the
                            // mapping that FreeLibrary ends.
                            c3->out->push_back(
                                {{c3->type, c3->name, lang}, std::string(data ? data : "", data ? size : 0)});
                            return TRUE;
                        },
                        p2);
                    return TRUE;
                },
                p);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&ctx));
    // The mapping has to be gone before a caller updates the same file, because a mapped
    // executable cannot be overwritten.
    FreeLibrary(mod);
    return out;
}

}  // namespace

std::wstring BesideDriver(const wchar_t* name) {
    return ModuleDir() + L"\\" + name;
}

std::wstring ClientExe() {
    std::wstring fromEnv = EnvVar(L"ORVANTA_EXE");
    if (!fromEnv.empty()) return fromEnv;
    std::wstring dir = ModuleDir();
    // The default is one level above the driver: a driver in C:\out\e2e gives C:\out\Orvanta.exe.
    return dir.substr(0, dir.find_last_of(L"\\/")) + L"\\Orvanta.exe";
}

// Hands out an emptied directory under the temp folder. Calling it again with the same name wipes
// what the earlier call's user left there.
std::wstring ScratchDir(const std::wstring& name) {
    wchar_t tmp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, tmp);
    // No separator is added because GetTempPathW already ends its result with a backslash.
    std::wstring root = std::wstring(tmp) + L"orvanta-e2e";
    CreateDirectoryW(root.c_str(), nullptr);
    std::wstring dir = root + L"\\" + name;
    RemoveTree(dir);
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

// Deletes depth first, as RemoveDirectoryW accepts only empty directories. It is best effort: a
// file still in use stays, along with its parent directories, and nothing is reported.
void RemoveTree(const std::wstring& dir) {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring n = fd.cFileName;
            // Following these two entries would recurse without end.
            if (n == L"." || n == L"..") continue;
            std::wstring p = dir + L"\\" + n;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(p);
            else DeleteFileW(p.c_str());
        } while (FindNextFileW(h, &fd));
        // The search handle keeps the directory in use, so it is closed before the removal.
        FindClose(h);
    }
    RemoveDirectoryW(dir.c_str());
}

ClientProcess::~ClientProcess() {
    Kill();
}

// One object owns at most one process, so a previous one is ended first. A non-empty environment
// replaces the inherited one entirely and must be a block of NUL-separated strings ending in an
// extra NUL; an empty one inherits the driver's.
bool ClientProcess::Start(const std::wstring& exe, const std::wstring& arguments, const std::wstring& environment) {
    Kill();
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    // The quotes keep a path with spaces together as the first argument.
    std::wstring cmd = L"\"" + exe + L"\"";
    if (!arguments.empty()) cmd += L" " + arguments;
    std::wstring dir = exe.substr(0, exe.find_last_of(L"\\/"));
    std::wstring env = environment;
    void* block = env.empty() ? nullptr : &env[0];
    // CreateProcessW may write to the command line, so it gets the string's own mutable buffer.
    if (!CreateProcessW(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT, block, dir.c_str(),
                        &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    // While this handle stays open the system does not reuse the pid, which keeps searches by pid_
    // unambiguous.
    process_ = pi.hProcess;
    pid_ = pi.dwProcessId;
    return true;
}

bool ClientProcess::Running() const {
    return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

// Returns false both on timeout and when no process is held, leaving exitCode untouched. The
// handle stays open, so the wait can be repeated.
bool ClientProcess::WaitExit(DWORD timeoutMs, DWORD* exitCode) {
    if (!process_) return false;
    if (WaitForSingleObject(process_, ScaledTimeout(timeoutMs)) != WAIT_OBJECT_0) return false;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    if (exitCode) *exitCode = code;
    return true;
}

void ClientProcess::Kill() {
    if (!process_) return;
    if (Running()) {
        TerminateProcess(process_, 99);
        // Termination is asynchronous; waiting gives the system time to release the executable
        // before its directory is cleaned up or reused.
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
    process_ = nullptr;
    pid_ = 0;
}

// Searches top-level windows only. A null cls or title matches anything; otherwise the match is
// exact and case-sensitive.
std::vector<HWND> FindWindows(DWORD pid, const wchar_t* cls, const wchar_t* title, bool visibleOnly) {
    struct Ctx {
        DWORD pid;
        const wchar_t* cls;
        const wchar_t* title;
        bool visibleOnly;
        std::vector<HWND> found;
    } ctx{pid, cls, title, visibleOnly, {}};
    EnumWindows(
        [](HWND hwnd, LPARAM p) CALLBACK -> BOOL {
            auto* c = reinterpret_cast<Ctx*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            if (owner != c->pid) return TRUE;
            if (c->visibleOnly && !IsWindowVisible(hwnd)) return TRUE;
            if (c->cls && WindowClass(hwnd) != c->cls) return TRUE;
            // The title comes last because reading it sends a message to the window, which can
            // take up to two seconds if that window does not answer.
            if (c->title && WindowText(hwnd) != c->title) return TRUE;
            c->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&ctx));
    return ctx.found;
}

DWORD ScaledTimeout(DWORD ms) {
    // Read once per process, so later changes to the variable have no effect. Unset, non-numeric
    // or values below 2 give 1; with 3, a 5000 ms timeout becomes 15000.
    static const DWORD scale = [] {
        int n = _wtoi(EnvVar(L"ORVANTA_E2E_TIME_SCALE").c_str());
        return n > 1 ? static_cast<DWORD>(n) : 1u;
    }();
    // INFINITE is the largest DWORD, so multiplying it would wrap to a finite timeout.
    return ms == INFINITE ? INFINITE : ms * scale;
}

// Tests the predicate at least once, even with a zero timeout. Pass the unscaled timeout, since
// scaling happens here and would otherwise apply twice.
bool WaitUntil(const std::function<bool()>& pred, DWORD timeoutMs) {
    timeoutMs = ScaledTimeout(timeoutMs);
    DWORD start = GetTickCount();
    for (;;) {
        if (pred()) return true;
        // Unsigned subtraction survives the tick counter wrapping: from 0xFFFFFFF0 to 0x10 still
        // gives 32 ms.
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(20);
    }
}

HWND WaitForWindow(DWORD pid, const wchar_t* cls, const wchar_t* title, DWORD timeoutMs) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            std::vector<HWND> w = FindWindows(pid, cls, title);
            found = w.empty() ? nullptr : w.front();
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

namespace {

// Both stages use the same window class, so the maximize box tells them apart: present for the
// game window, absent for login. Hidden windows are included.
HWND FindStageWindow(DWORD pid, const wchar_t* title, bool game) {
    for (HWND w : FindWindows(pid, L"VexaClientFrame", title, false)) {
        const bool maximizeBox = (GetWindowLongW(w, GWL_STYLE) & WS_MAXIMIZEBOX) != 0;
        if (maximizeBox == game) return w;
    }
    return nullptr;
}

}  // namespace

HWND FindGameWindow(DWORD pid, const wchar_t* title) {
    return FindStageWindow(pid, title, true);
}
HWND FindLoginWindow(DWORD pid, const wchar_t* title) {
    return FindStageWindow(pid, title, false);
}

HWND WaitForGameWindow(DWORD pid, const wchar_t* title, DWORD timeoutMs) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            found = FindGameWindow(pid, title);
            return found && IsWindowVisible(found);
        },
        timeoutMs);
    // After a timeout, found may still hold a window that exists but is hidden, so visibility is
    // checked again.
    return found && IsWindowVisible(found) ? found : nullptr;
}

HWND PageFailureCoverOf(HWND host) {
    return FindWindowExW(host, nullptr, L"VexaPageFailure", nullptr);
}

bool PageFailureCoverShown(HWND host) {
    HWND cover = PageFailureCoverOf(host);
    return cover && IsWindowVisible(cover);
}

// Counts any visible direct child other than the failure cover. A hidden host gives false, because
// IsWindowVisible also requires visible ancestors.
bool BrowserWindowShown(HWND host) {
    for (HWND c = GetWindow(host, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (WindowClass(c) != L"VexaPageFailure" && IsWindowVisible(c)) return true;
    }
    return false;
}

// Follows the first child at each level, not every branch. Null means w has no children; w itself
// is not returned.
HWND InnermostChild(HWND w) {
    HWND child = GetWindow(w, GW_CHILD);
    if (!child) return nullptr;
    while (HWND deeper = GetWindow(child, GW_CHILD)) child = deeper;
    return child;
}

// Minimizes and restores the window, and succeeds only if it returns to exactly its earlier
// rectangle. The commands are posted, so a busy window cannot block the driver.
bool RoundTrip(HWND w) {
    if (!IsWindowVisible(w) || IsIconic(w)) return false;
    RECT before = {};
    GetWindowRect(w, &before);
    if (!PostMessageW(w, WM_SYSCOMMAND, SC_MINIMIZE, 0)) return false;
    if (!WaitUntil([&] { return IsIconic(w) != FALSE; })) return false;
    PostMessageW(w, WM_SYSCOMMAND, SC_RESTORE, 0);
    // Back where it was: the state flips before the window has moved.
    return WaitUntil([&] {
        RECT now = {};
        GetWindowRect(w, &now);
        return !IsIconic(w) && EqualRect(&now, &before);
    });
}

std::wstring WindowText(HWND hwnd) {
    // Zeroed so that a timeout or failed send yields an empty string. Text beyond 1023 characters
    // is cut off.
    wchar_t buf[1024] = {};
    // Read through the message so it works for windows of other processes.
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 2000, nullptr);
    return buf;
}

std::wstring WindowClass(HWND hwnd) {
    wchar_t buf[256] = {};
    GetClassNameW(hwnd, buf, 256);
    return buf;
}

std::wstring MessageBoxText(HWND dlg) {
    wchar_t buf[1024] = {};
    GetDlgItemTextW(dlg, 0xFFFF, buf, 1024);
    return buf;
}

namespace {

// 32-bit top-down pixels of a w x h memory bitmap, filled by `paint`.
std::vector<uint32_t> RenderPixels(int w, int h, const std::function<bool(HDC)>& paint) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    // A negative height puts the top row first in memory.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bmp);
    bool ok = paint(dc);
    // GDI may batch drawing calls; they must finish before the bitmap memory is read directly.
    GdiFlush();
    if (ok) memcpy(pixels.data(), bits, pixels.size() * 4);
    // A bitmap cannot be deleted while it is selected into a device context.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    // An empty vector is how callers recognise failure.
    if (!ok) pixels.clear();
    // The top byte carries no colour and may differ between drawing calls, so it is cleared to
    // keep comparisons to colour alone.
    for (uint32_t& p : pixels) p &= 0x00FFFFFF;
    return pixels;
}

}  // namespace

// Takes rc in screen coordinates and copies what is displayed there, including any window lying on
// top.
std::vector<uint32_t> ScreenPixels(const RECT& rc) {
    return RenderPixels(rc.right - rc.left, rc.bottom - rc.top, [&](HDC dc) {
        HDC screen = GetDC(nullptr);
        BOOL ok = BitBlt(dc, 0, 0, rc.right - rc.left, rc.bottom - rc.top, screen, rc.left, rc.top, SRCCOPY);
        ReleaseDC(nullptr, screen);
        return ok != FALSE;
    });
}

// Returns the numeric id of the best-matching system icon, or 0 if the dialog has no visible icon
// or the capture fails. It compares pixels because the dialog belongs to another process.
int MessageBoxIconKind(HWND dlg) {
    HWND icon = nullptr;
    EnumChildWindows(
        dlg,
        [](HWND child, LPARAM p) CALLBACK -> BOOL {
            if (WindowClass(child) != L"Static") return TRUE;
            if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) return TRUE;
            *reinterpret_cast<HWND*>(p) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&icon));
    if (!icon || !IsWindowVisible(icon)) return 0;
    // The icon is read from the screen, so the dialog is repainted and given a moment to appear
    // there.
    RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(100);
    RECT rc;
    GetWindowRect(icon, &rc);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    std::vector<uint32_t> shown = ScreenPixels(rc);
    if (shown.empty()) return 0;
    const uint32_t background = shown.front();  // icon corners are see-through
    // The system icon whose drawing over the same background is closest wins.
    static const ULONG_PTR kinds[] = {32516 /* information */, 32515 /* warning */, 32513 /* error */,
                                      32514 /* question */};
    int best = 0;
    long long bestDiff = -1;
    for (ULONG_PTR kind : kinds) {
        HICON hicon = LoadIconW(nullptr, MAKEINTRESOURCEW(kind));
        std::vector<uint32_t> drawn = RenderPixels(w, h, [&](HDC dc) {
            // Pixels are laid out as 0x00RRGGBB while RGB takes red first: 0x00F0E0D0 becomes
            // RGB(0xF0, 0xE0, 0xD0).
            HBRUSH b = CreateSolidBrush(RGB(background >> 16 & 0xFF, background >> 8 & 0xFF, background & 0xFF));
            RECT all = {0, 0, w, h};
            FillRect(dc, &all, b);
            DeleteObject(b);
            return DrawIconEx(dc, 0, 0, hicon, 0, 0, 0, nullptr, DI_NORMAL) != FALSE;
        });
        if (drawn.size() != shown.size()) continue;
        long long diff = 0;
        for (size_t i = 0; i < drawn.size(); ++i) {
            // Sums the absolute difference per colour channel: 0x102030 against 0x122030 adds 2.
            for (int c = 0; c < 24; c += 8) diff += std::abs(int(drawn[i] >> c & 0xFF) - int(shown[i] >> c & 0xFF));
        }
        // A negative bestDiff means nothing has been compared yet. On a tie the earlier kind
        // stays.
        if (bestDiff < 0 || diff < bestDiff) {
            bestDiff = diff;
            best = static_cast<int>(kind);
        }
    }
    return best;
}

std::wstring DesktopDir() {
    wchar_t path[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, path, CSIDL_DESKTOP, FALSE);
    return path;
}

std::wstring ShortcutPath() {
    return DesktopDir() + L"\\Orvanta.lnk";
}

bool FileExists(const std::wstring& path) {
    // Also true for directories.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// COM must already be initialized on the calling thread. Any failure gives an empty string.
std::wstring ShortcutTarget(const std::wstring& lnk) {
    std::wstring target;
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return target;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        // Loading through IPersistFile fills the same shell object that link then reads.
        if (SUCCEEDED(file->Load(lnk.c_str(), STGM_READ))) {
            wchar_t path[MAX_PATH] = {};
            // The raw path keeps environment variables unexpanded, as stored in the shortcut.
            if (SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH))) target = path;
        }
        file->Release();
    }
    link->Release();
    return target;
}

RECT WorkArea() {
    RECT wa = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
    return wa;
}

// Returns the path of the copy, or an empty string on failure. Reusing a variant name discards the
// earlier copy.
std::wstring CopyClient(const std::wstring& variant) {
    std::wstring dir = ScratchDir(variant);
    std::wstring exe = dir + L"\\Orvanta.exe";
    if (!CopyFileW(ClientExe().c_str(), exe.c_str(), FALSE)) return std::wstring();
    return exe;
}

// Adds or overwrites the entry with this exact type, id and language; other entries, including
// other languages of the same id, are kept.
bool ReplaceResource(const std::wstring& exe, const wchar_t* type, WORD id, WORD language, const std::string& bytes) {
    HANDLE h = BeginUpdateResourceW(exe.c_str(), FALSE);
    if (!h) return false;
    BOOL ok = UpdateResourceW(h, type, MAKEINTRESOURCEW(id), language, const_cast<char*>(bytes.data()),
                              static_cast<DWORD>(bytes.size()));
    // The second argument means discard, so a failed update leaves the file unchanged, and the
    // update handle is closed either way.
    return EndUpdateResourceW(h, !ok) && ok;
}

// Rebuilds the resource section without the target: everything is captured first, the update
// starts from an empty set, and all other entries are written back. Every language of the id goes.
bool RemoveResource(const std::wstring& exe, const wchar_t* type, WORD id) {
    std::vector<Captured> all = CaptureResources(exe);
    if (all.empty()) return false;
    HANDLE h = BeginUpdateResourceW(exe.c_str(), TRUE);
    if (!h) return false;
    bool removed = false;
    BOOL ok = TRUE;
    std::wstring wantType = IS_INTRESOURCE(type) ? ResName(type) : std::wstring(type);
    for (const Captured& c : all) {
        bool sameType = _wcsicmp(c.id.type.c_str(), wantType.c_str()) == 0;
        if (sameType && c.id.name == L"#" + std::to_wstring(id)) {
            removed = true;
            continue;
        }
        // After the first failure the remaining writes are skipped and the whole update is
        // discarded.
        ok = ok && UpdateResourceW(h, ResPtr(c.id.type), ResPtr(c.id.name), c.id.language,
                                   const_cast<char*>(c.bytes.data()), static_cast<DWORD>(c.bytes.size()));
    }
    // If nothing matched, the same resources are written back and the result is still false.
    return EndUpdateResourceW(h, !ok) && ok && removed;
}

// Gives one entry per language, so a type and name can appear more than once.
std::vector<ResourceId> ListResources(const std::wstring& exe) {
    std::vector<ResourceId> ids;
    for (const Captured& c : CaptureResources(exe)) ids.push_back(c.id);
    return ids;
}

std::string ReadFileBytes(const std::wstring& path) {
    std::string out;
    HANDLE f =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    // A file that cannot be opened gives the same empty result as an empty file. Write sharing
    // above allows reading a file another process is still writing.
    if (f == INVALID_HANDLE_VALUE) return out;
    char buf[65536];
    // A successful read of zero bytes marks the end of the file. A read error also ends the loop,
    // returning what was read so far.
    DWORD n = 0;
    while (ReadFile(f, buf, sizeof(buf), &n, nullptr) && n > 0) out.append(buf, n);
    CloseHandle(f);
    return out;
}

}  // namespace e2e
