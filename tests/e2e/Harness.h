// What the end-to-end tests need to drive the real client under Wine: starting it
// (or copies of it with replaced resources), finding its windows and message
// boxes, answering them, and looking at files it writes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "skin/core/UiPicture.h"

namespace e2e {

// The client build under test: ORVANTA_EXE, or Orvanta.exe one folder above the driver.
std::wstring ClientExe();
// A file in the driver's own folder (the test programs built with it).
std::wstring BesideDriver(const wchar_t* name);
// A fresh scratch folder for this test (removed again by ScratchCleanup).
std::wstring ScratchDir(const std::wstring& name);
void RemoveTree(const std::wstring& dir);

// A started client process, ended (if still running) when the object goes.
class ClientProcess {
public:
    ClientProcess() = default;
    ~ClientProcess();
    ClientProcess(const ClientProcess&) = delete;
    ClientProcess& operator=(const ClientProcess&) = delete;

    // `environment`: a whole environment block ("A=1\0B=2\0\0"); empty inherits ours.
    bool Start(const std::wstring& exe, const std::wstring& arguments = std::wstring(),
               const std::wstring& environment = std::wstring());
    bool Running() const;
    // Waits for the process to end; false on time-out.
    bool WaitExit(DWORD timeoutMs, DWORD* exitCode = nullptr);
    void Kill();
    DWORD Pid() const { return pid_; }
    HANDLE Handle() const { return process_; }

private:
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
};

// Top-level windows of a process with the given class (and title, unless null).
std::vector<HWND> FindWindows(DWORD pid, const wchar_t* cls, const wchar_t* title = nullptr, bool visibleOnly = true);
// A time limit times ORVANTA_E2E_TIME_SCALE (a whole number, default 1): the
// emulated 32-bit guest runs the same tests several times slower. Every wait below
// and ClientProcess::WaitExit take their limits through it.
DWORD ScaledTimeout(DWORD ms);
// Polls until such a window exists; null on time-out.
HWND WaitForWindow(DWORD pid, const wchar_t* cls, const wchar_t* title, DWORD timeoutMs = 10000);
// The client's windows of class VexaClientFrame titled `title` (the game name): the
// game window has a maximize box (made from an overlapped window), the login window
// has none. Hidden ones count too.
HWND FindGameWindow(DWORD pid, const wchar_t* title);
HWND FindLoginWindow(DWORD pid, const wchar_t* title);
// The client's own page over a browser whose page failed (a child of the login
// overlay or the game window), or null while none was made.
HWND PageFailureCoverOf(HWND host);
bool PageFailureCoverShown(HWND host);
// Whether the browser's own window in `host` shows (any shown child but the cover).
bool BrowserWindowShown(HWND host);
// Polls until the game window is there and shown; null on time-out.
HWND WaitForGameWindow(DWORD pid, const wchar_t* title, DWORD timeoutMs = 20000);
// The innermost window inside `w` (the page of a browser the window hosts), or null.
HWND InnermostChild(HWND w);
// Waits until `pred` holds, polling; false on time-out.
bool WaitUntil(const std::function<bool()>& pred, DWORD timeoutMs = 5000);
// A round trip through the message queue of the client thread that owns `w`, a
// shown top-level window: it is minimized and restored again by posted commands,
// and each step is waited for. Afterwards every message posted to that thread
// before the call has been handled (and what those posted in turn, before the
// restore). For checks that something did not happen: first this positive sign.
bool RoundTrip(HWND w);

std::wstring WindowText(HWND hwnd);
std::wstring WindowClass(HWND hwnd);
// The message text of a standard message box.
std::wstring MessageBoxText(HWND dlg);
// Which system icon a message box shows, as its IDI_ number (32516 information,
// 32515 warning, 32513 error, 32514 question), judged by the pixels on screen;
// 0 when it shows none.
int MessageBoxIconKind(HWND dlg);
// Screen pixels (0x00RRGGBB) of a rectangle.
std::vector<uint32_t> ScreenPixels(const RECT& rc);

// The current user's desktop folder and the client's shortcut on it.
std::wstring DesktopDir();
std::wstring ShortcutPath();
bool FileExists(const std::wstring& path);
// The target a .lnk points at, or empty.
std::wstring ShortcutTarget(const std::wstring& lnk);

// Work area of the primary monitor.
RECT WorkArea();

// Resource editing on a copy of the client.
struct ResourceId {
    std::wstring type;  // "#<n>" for an integer type, else the type name
    std::wstring name;  // "#<n>" for an integer id
    WORD language;
};
// Copies the client to <scratch>\<variant>\Orvanta.exe and returns that path.
std::wstring CopyClient(const std::wstring& variant);
bool ReplaceResource(const std::wstring& exe, const wchar_t* type, WORD id, WORD language, const std::string& bytes);
// Removes one resource, keeping all the others.
bool RemoveResource(const std::wstring& exe, const wchar_t* type, WORD id);
std::vector<ResourceId> ListResources(const std::wstring& exe);

std::string ReadFileBytes(const std::wstring& path);

}  // namespace e2e

namespace e2e {

// The skin package of a client exe: every entry, read back through the kit's own
// package reader (so a test can change one and write the package again).
struct PackageEntry {
    std::string name;
    std::string bytes;
};
bool ReadPackage(const std::wstring& exe, std::vector<PackageEntry>& entries);
// A picture of that package decoded and prepared as the kit does it (premultiplied);
// false when the package or the picture is missing or does not decode.
bool LoadPackagePicture(const std::wstring& exe, const std::string& name, UiPreparedImage& out);
// The login window's own artwork (client coordinates): away from the login page's
// rectangle and the buttons around it, where the window shows its background
// picture and nothing else.
inline bool InLoginArtwork(int x, int y) {
    return !(x >= 560 && x < 1060 && y >= 210 && y < 650);
}
// A zip (stored entries) of these entries.
std::string MakeZip(const std::vector<PackageEntry>& entries);
// Replaces one entry (or adds it) in a package list.
void PutEntry(std::vector<PackageEntry>& entries, const std::string& name, const std::string& bytes);

// Real input, as a user makes it.
void MoveCursor(int x, int y);
void MouseButton(bool down);
void ClickAt(int x, int y);
// Presses at (x0,y0), moves in steps to (x1,y1) and releases there.
void DragFromTo(int x0, int y0, int x1, int y1);
void PressKey(WORD vk);
// Presses the keys in order and lets them go in the opposite order (Alt+Q).
void PressChord(std::initializer_list<WORD> keys);
// Brings a window of another process to the front so real input reaches it.
void BringToFront(HWND hwnd);

// Screen point of a client point of a window.
POINT ClientToScreenPoint(HWND hwnd, int x, int y);
// The window's hit-test answer for a client point.
LRESULT HitTestClient(HWND hwnd, int x, int y);

// A loopback HTTP listener that records the requests it sees and answers each with
// a tiny page, with status 200 unless told otherwise. Runs on its own thread until
// destroyed.
class LoopbackListener {
public:
    LoopbackListener();
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;
    bool Started() const { return port_ != 0; }
    int Port() const { return port_; }
    // Request lines ("GET /client HTTP/1.1") seen so far.
    std::vector<std::string> Requests();
    // The bodies of those requests (as many bytes as Content-Length said), in order.
    std::vector<std::string> Bodies();
    // The status of the answers from now on (e.g. 404, 500).
    void SetStatus(int status);

private:
    static DWORD WINAPI Run(void* self);
    unsigned long long socket_ = ~0ull;
    int port_ = 0;
    HANDLE thread_ = nullptr;
    CRITICAL_SECTION lock_;
    std::vector<std::string> requests_;
    volatile bool stop_ = false;
    volatile int status_ = 200;
    std::vector<std::string> bodies_;
};

// Points Wine's browser launcher at record-url.sh (beside the driver), which
// appends every address it is asked to open to recorded-urls.txt beside it.
// Returns that file's path (emptied), or empty on failure. RemoveUrlRecorder
// restores the launcher.
std::wstring InstallUrlRecorder();
void RemoveUrlRecorder();

}  // namespace e2e
