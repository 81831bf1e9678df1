// The Win32 helpers every layer above the kit shares, once each, so that no
// feature grows its own copy of a registry read or a monitor lookup:
//
//   1. Registry      typed reads (text always comes back terminated), writes, deletes
//   2. Monitors      the monitor of a window or rectangle; every work area
//   3. Files         a whole file into memory, with a size cap
//   4. Text          UTF-16 <-> a code page (UTF-8 by default)
//   5. System DLLs   functions looked up at run time, from the system folder only
//   6. Workers       a thread that runs on its own and is not waited for
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "skin/core/UiTypes.h"

// ---- 1. Registry ----------------------------------------------------------------------
// `path` is a key under `root`; `view` is 0 or KEY_WOW64_64KEY / KEY_WOW64_32KEY (the
// 32-bit build reaching the key 64-bit Windows reads).

// The longest text a read takes unless told otherwise: the longest path Windows has.
constexpr size_t kUiRegLongestText = 32767;

// A REG_DWORD value of exactly four bytes; false for none, another type or size.
bool UiRegReadDword(HKEY root, const wchar_t* path, const wchar_t* name, DWORD& value, REGSAM view = 0);
// A REG_SZ value's text. The stored bytes need not end in a terminator, nor be a
// whole number of characters: the text is what the whole characters hold, up to
// the first null, and is never read past. False for none, another type, or more
// than `longest` characters.
bool UiRegReadText(HKEY root, const wchar_t* path, const wchar_t* name, std::wstring& value,
                   size_t longest = kUiRegLongestText, REGSAM view = 0);
// Writes a value, making the key when it is not there yet.
bool UiRegWriteDword(HKEY root, const wchar_t* path, const wchar_t* name, DWORD value);
// A REG_SZ value with its terminating null counted, as readers expect.
bool UiRegWriteText(HKEY root, const wchar_t* path, const wchar_t* name, const std::wstring& value);
// True when the value is gone afterwards (also when it was never there).
bool UiRegDeleteValue(HKEY root, const wchar_t* path, const wchar_t* name, REGSAM view = 0);

// ---- 2. Monitors -----------------------------------------------------------------------
// A monitor's whole rectangle and its work area (without the task bar), in screen
// coordinates; a second monitor's need not start at 0,0.
struct UiMonitorAreas {
    UiRect whole;
    UiRect work;
};
// The monitor a window is on (the nearest one when it is on none).
UiMonitorAreas UiMonitorOfWindow(HWND window);
// The monitor a rectangle is on (the nearest one when it is on none).
UiMonitorAreas UiMonitorOfRect(const RECT& rect);
// Every monitor's work area, the primary monitor's first.
std::vector<UiRect> UiWorkAreas();
inline RECT UiToRECT(const UiRect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

// ---- 3. Files --------------------------------------------------------------------------
// The whole file at `path`; false when it is missing, unreadable or larger than
// `maxSize` bytes (then nothing is read into memory). An empty file is read as no
// bytes.
bool UiReadWholeFile(const std::wstring& path, std::vector<uint8_t>& bytes, size_t maxSize);
bool UiReadWholeFile(const std::wstring& path, std::string& bytes, size_t maxSize);

// ---- 4. Text ---------------------------------------------------------------------------
// Wide text in a code page and back; empty when it cannot be converted.
std::string UiNarrowText(const std::wstring& text, UINT codePage = CP_UTF8);
std::wstring UiWideText(const std::string& text, UINT codePage = CP_UTF8);

// ---- 5. System DLLs --------------------------------------------------------------------
// A DLL from the system folder, never one planted beside the exe or in the current
// folder; loaded for the rest of the process (never freed: what is set in it, and
// what is called through it from a crash handler, must stay). Null when missing.
HMODULE UiSystemLibrary(const wchar_t* dll);
// A function of a system DLL, looked up rather than imported: an import a system
// cannot resolve would keep the program from starting at all. Null when missing.
FARPROC UiSystemProc(const wchar_t* dll, const char* function);
template <typename F>
F UiSystemFunction(const wchar_t* dll, const char* function) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(UiSystemProc(dll, function)));
}

// ---- 6. Workers ------------------------------------------------------------------------
// Runs `body(parameter)` on a thread of its own that nobody waits for. False when
// no thread was started: `parameter` is then still the caller's to free.
bool UiStartDetachedWorker(LPTHREAD_START_ROUTINE body, void* parameter);
