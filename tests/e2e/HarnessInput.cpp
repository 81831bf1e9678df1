// Input, packages, a loopback listener and a stand-in browser for the e2e driver.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "Harness.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "skin/core/UiPicture.h"
#include "skin/core/ZipPackage.h"
#include "tests/support/ZipWriter.h"

namespace e2e {

// ---- packages -------------------------------------------------------------------------

bool ReadPackage(const std::wstring& exe, std::vector<PackageEntry>& entries) {
    entries.clear();
    // Mapped as data only, so none of the client's code runs. The handle still serves the resource
    // calls below until FreeLibrary.
    HMODULE mod = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!mod) return false;
    bool ok = false;
    if (HRSRC res = FindResourceW(mod, MAKEINTRESOURCEW(101), L"ZIPRES")) {
        HGLOBAL g = LoadResource(mod, res);
        const auto* data = static_cast<const uint8_t*>(LockResource(g));
        std::vector<uint8_t> copy(data, data + SizeofResource(mod, res));
        CZipPackage pkg;
        if (pkg.Open(copy.data(), copy.size())) {
            ok = true;
            for (size_t i = 0; i < pkg.GetEntryCount(); ++i) {
                std::vector<uint8_t> bytes;
                // After one failed read, && skips the remaining reads, yet the loop still lists
                // those entries with empty bytes. A false result can therefore come with a filled
                // list, and callers have to check it first.
                ok = ok && pkg.ReadEntry(i, bytes, kMaxPictureBytes);
                entries.push_back({pkg.GetEntryName(i), std::string(bytes.begin(), bytes.end())});
            }
        }
    }
    FreeLibrary(mod);
    return ok;
}

bool LoadPackagePicture(const std::wstring& exe, const std::string& name, UiPreparedImage& out) {
    std::vector<PackageEntry> entries;
    if (!ReadPackage(exe, entries)) return false;
    for (const PackageEntry& e : entries) {
        // The first entry with exactly this name decides: if it does not decode, no later one is
        // tried.
        if (e.name == name)
            return UiPrepareImage(reinterpret_cast<const uint8_t*>(e.bytes.data()), e.bytes.size(), false, 0, true,
                                  out);
    }
    return false;
}

std::string MakeZip(const std::vector<PackageEntry>& entries) {
    std::vector<testsupport::ZipEntry> stored;
    for (const PackageEntry& e : entries)
        stored.push_back({e.name, testsupport::Bytes(e.bytes.begin(), e.bytes.end()), testsupport::kZipStored});
    const testsupport::ZipFile zip = testsupport::WriteZip(stored);
    return std::string(zip.bytes.begin(), zip.bytes.end());
}

void PutEntry(std::vector<PackageEntry>& entries, const std::string& name, const std::string& bytes) {
    // A replaced entry keeps its place, so the package order stays the same; only an unknown name
    // goes to the end.
    for (PackageEntry& e : entries) {
        if (e.name == name) {
            e.bytes = bytes;
            return;
        }
    }
    entries.push_back({name, bytes});
}

// ---- input ------------------------------------------------------------------------------

void MoveCursor(int x, int y) {
    SetCursorPos(x, y);
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // Absolute moves run from 0 to 65535 across the primary screen, whatever its size. At 1024
    // pixels wide, x = 1023 gives 65535 and x = 512 gives 32799. Multiplying first keeps the
    // precision that the integer division would otherwise lose.
    in.mi.dx = (x * 65535) / (GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = (y * 65535) / (GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof(in));
    Sleep(30);
}

void MouseButton(bool down) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // No position is given, so the button acts wherever the pointer is: call MoveCursor first.
    // Each press needs a release, or the button stays down for the whole desktop.
    in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof(in));
    Sleep(60);
}

void ClickAt(int x, int y) {
    MoveCursor(x, y);
    MouseButton(true);
    MouseButton(false);
}

void DragFromTo(int x0, int y0, int x1, int y1) {
    MoveCursor(x0, y0);
    MouseButton(true);
    const int steps = 8;
    // Multiplying before dividing makes the last step land exactly on the end point. A drag by 60
    // passes offsets 7, 15, 22, 30, 37, 45, 52 and 60.
    for (int i = 1; i <= steps; ++i) MoveCursor(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    MouseButton(false);
}

void PressKey(WORD vk) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
    Sleep(60);
}

void PressChord(std::initializer_list<WORD> keys) {
    std::vector<INPUT> in;
    for (WORD vk : keys) {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
        in.push_back(i);
    }
    // The iterator starts past the last key and is decremented before it is read, so Alt+Q goes
    // out as Alt down, Q down, Q up, Alt up.
    for (auto it = keys.end(); it != keys.begin();) {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = *--it;
        i.ki.dwFlags = KEYEVENTF_KEYUP;
        in.push_back(i);
    }
    // One call for the whole chord keeps other input from slipping in between its keys.
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
    Sleep(60);
}

void BringToFront(HWND hwnd) {
    SetForegroundWindow(hwnd);
    Sleep(100);
}

POINT ClientToScreenPoint(HWND hwnd, int x, int y) {
    POINT pt = {x, y};
    ClientToScreen(hwnd, &pt);
    return pt;
}

LRESULT HitTestClient(HWND hwnd, int x, int y) {
    // WM_NCHITTEST carries screen coordinates, so the client point is converted first.
    POINT pt = ClientToScreenPoint(hwnd, x, y);
    DWORD_PTR res = 0;
    // The time limit keeps a hung client from blocking the test. Without an answer the result
    // stays 0 (HTNOWHERE), which matches neither HTCLIENT nor HTCAPTION.
    SendMessageTimeoutW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y), SMTO_ABORTIFHUNG, 2000, &res);
    return static_cast<LRESULT>(res);
}

// ---- loopback listener ------------------------------------------------------------------

LoopbackListener::LoopbackListener() {
    // Comes before the early returns because the destructor deletes the lock in every case. Those
    // returns leave port_ at 0, which is how Started() reports failure.
    InitializeCriticalSection(&lock_);
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return;
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return;
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below reads back which.
    addr.sin_port = 0;
    int len = sizeof(addr);
    if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(s, 8) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        closesocket(s);
        return;
    }
    // Run reads socket_ as soon as it starts, so it is set before the thread is created.
    socket_ = s;
    port_ = ntohs(addr.sin_port);
    thread_ = CreateThread(nullptr, 0, &LoopbackListener::Run, this, 0, nullptr);
}

LoopbackListener::~LoopbackListener() {
    // Set before the socket closes: the select in Run then fails at once, and its loop condition
    // must already see the stop.
    stop_ = true;
    if (socket_ != ~0ull) closesocket(static_cast<SOCKET>(socket_));
    if (thread_) {
        WaitForSingleObject(thread_, 3000);
        CloseHandle(thread_);
    }
    DeleteCriticalSection(&lock_);
}

DWORD WINAPI LoopbackListener::Run(void* p) {
    auto* self = static_cast<LoopbackListener*>(p);
    SOCKET listener = static_cast<SOCKET>(self->socket_);
    while (!self->stop_) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(listener, &set);
        // A tenth of a second at most, so stop_ is noticed even when nobody connects.
        timeval tv = {0, 100000};
        if (select(0, &set, nullptr, nullptr, &tv) <= 0) continue;
        SOCKET c = accept(listener, nullptr, nullptr);
        if (c == INVALID_SOCKET) continue;
        std::string request;
        char buf[2048];
        DWORD start = GetTickCount();
        // The head, then as much of the body as Content-Length announces.
        size_t wanted = std::string::npos;
        while (GetTickCount() - start < 5000) {
            size_t head = request.find("\r\n\r\n");
            if (head != std::string::npos && wanted == std::string::npos) {
                // Only the head is searched, so body text cannot pass for a header. It is lowered
                // because header names may come in any case.
                std::string lower = request.substr(0, head);
                for (char& ch : lower) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
                size_t at = lower.find("\r\ncontent-length:");
                // 17 is the length of the searched text, and strtoul skips the blank after it.
                // With the head ending at 80 and a length of 12, wanted is 80 + 4 + 12 = 96;
                // without the header it is 84.
                wanted = head + 4 + (at == std::string::npos ? 0 : strtoul(lower.c_str() + at + 17, nullptr, 10));
            }
            // Checked before reading again: a client that has sent everything now waits for the
            // answer, and more reading would only run into the time limit.
            if (wanted != std::string::npos && request.size() >= wanted) break;
            fd_set rs;
            FD_ZERO(&rs);
            FD_SET(c, &rs);
            timeval rt = {0, 100000};
            if (select(0, &rs, nullptr, nullptr, &rt) <= 0) continue;
            int n = recv(c, buf, sizeof(buf), 0);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        size_t eol = request.find("\r\n");
        size_t head = request.find("\r\n\r\n");
        if (eol != std::string::npos) {
            // Both lists grow under one lock, so a request and its body share an index; an
            // incomplete head adds an empty body to keep that true.
            EnterCriticalSection(&self->lock_);
            self->requests_.push_back(request.substr(0, eol));
            self->bodies_.push_back(head == std::string::npos ? std::string() : request.substr(head + 4));
            LeaveCriticalSection(&self->lock_);
        }
        static const char kPage[] = "<html><head><title>t</title></head></html>\n";
        char reply[256];
        // Read once, so the number and the word after it agree even if SetStatus runs meanwhile.
        const int status = self->status_;
        int length = wsprintfA(reply,
                               "HTTP/1.0 %d %s\r\nContent-Type: text/html\r\nContent-Length: %d\r\n"
                               "Connection: close\r\n\r\n%s",
                               status, status == 200 ? "OK" : "Answer", static_cast<int>(sizeof(kPage) - 1), kPage);
        // Sent after the request was recorded, so a client holding its answer is already listed in
        // Requests().
        send(c, reply, length, 0);
        closesocket(c);
    }
    return 0;
}

std::vector<std::string> LoopbackListener::Bodies() {
    EnterCriticalSection(&lock_);
    // Copied under the lock because Run may be appending at the same moment.
    std::vector<std::string> copy = bodies_;
    LeaveCriticalSection(&lock_);
    return copy;
}

void LoopbackListener::SetStatus(int status) {
    status_ = status;
}

std::vector<std::string> LoopbackListener::Requests() {
    EnterCriticalSection(&lock_);
    std::vector<std::string> copy = requests_;
    LeaveCriticalSection(&lock_);
    return copy;
}

// ---- stand-in browser ---------------------------------------------------------------------

namespace {

// Wine's own call for turning a Windows path into the host's.
std::string UnixPath(const std::wstring& windowsPath) {
    using Fn = char* (*)(const wchar_t*);
    // Looked up at run time because only Wine's kernel32 exports it; elsewhere the result is an
    // empty path.
    auto fn = reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!fn) return std::string();
    char* p = fn(windowsPath.c_str());
    if (!p) return std::string();
    std::string out(p);
    // Wine allocates the string on the process heap and leaves freeing it to the caller.
    HeapFree(GetProcessHeap(), 0, p);
    return out;
}

const wchar_t* const kBrowserKey = L"Software\\Wine\\WineBrowser";

}  // namespace

std::wstring InstallUrlRecorder() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring dir(self);
    dir = dir.substr(0, dir.find_last_of(L"\\/"));
    std::string script = UnixPath(dir + L"\\record-url.sh");
    // Gives up before the record file or the registry is touched.
    if (script.empty()) return std::wstring();
    std::wstring record = dir + L"\\recorded-urls.txt";
    // Addresses from an earlier run would otherwise count as this one's.
    DeleteFileW(record.c_str());
    // The launcher tries the programs listed here; ours is the only one.
    std::wstring browsers(script.begin(), script.end());
    HKEY h = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kBrowserKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &h, nullptr) !=
        ERROR_SUCCESS)
        return std::wstring();
    // The registry wants the size in bytes with the terminator: 20 characters make 42.
    bool ok = RegSetValueExW(h, L"Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(browsers.c_str()),
                             static_cast<DWORD>((browsers.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(h);
    return ok ? record : std::wstring();
}

void RemoveUrlRecorder() {
    HKEY h = nullptr;
    // Opened, not created: with no key there is nothing to undo. Only the value is deleted, and
    // the key itself stays.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kBrowserKey, 0, KEY_SET_VALUE, &h) == ERROR_SUCCESS) {
        RegDeleteValueW(h, L"Browsers");
        RegCloseKey(h);
    }
}

}  // namespace e2e
