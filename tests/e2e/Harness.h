// What the end-to-end tests need to drive the real client under Wine: starting it
// (or copies of it with replaced resources), finding its windows and message
// boxes, answering them, and looking at files it writes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

// The client build under test: ORVANTA_EXE, or Orvanta.exe one folder above the driver.
std::wstring ClientExe();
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

    bool Start(const std::wstring& exe);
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
std::vector<HWND> FindWindows(DWORD pid, const wchar_t* cls, const wchar_t* title = nullptr,
                              bool visibleOnly = true);
// Polls until such a window exists; null on time-out.
HWND WaitForWindow(DWORD pid, const wchar_t* cls, const wchar_t* title, DWORD timeoutMs = 10000);
// Waits until `pred` holds, polling; false on time-out.
bool WaitUntil(const std::function<bool()>& pred, DWORD timeoutMs = 5000);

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
bool ReplaceResource(const std::wstring& exe, const wchar_t* type, WORD id, WORD language,
                     const std::string& bytes);
// Removes one resource, keeping all the others.
bool RemoveResource(const std::wstring& exe, const wchar_t* type, WORD id);
std::vector<ResourceId> ListResources(const std::wstring& exe);

std::string ReadFileBytes(const std::wstring& path);

}  // namespace e2e
