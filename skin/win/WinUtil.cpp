#include "skin/win/WinUtil.h"

#include <algorithm>

#include "skin/win/Scoped.h"

// ---- 1. Registry ----------------------------------------------------------------------

namespace {

ScopedRegKey OpenKey(HKEY root, const wchar_t* path, REGSAM access) {
    ScopedRegKey key;
    if (::RegOpenKeyExW(root, path, 0, access, key.Put()) != ERROR_SUCCESS) key.Reset();
    return key;
}

}  // namespace

bool UiRegReadDword(HKEY root, const wchar_t* path, const wchar_t* name, DWORD& value, REGSAM view) {
    const ScopedRegKey key = OpenKey(root, path, KEY_QUERY_VALUE | view);
    if (!key.IsValid()) return false;
    DWORD data = 0, bytes = sizeof(data), type = 0;
    if (::RegGetValueW(key.Get(), nullptr, name, RRF_RT_REG_DWORD, &type, &data, &bytes) != ERROR_SUCCESS ||
        type != REG_DWORD || bytes != sizeof(data))
        return false;
    value = data;
    return true;
}

bool UiRegReadText(HKEY root, const wchar_t* path, const wchar_t* name, std::wstring& value, size_t longest,
                   REGSAM view) {
    const ScopedRegKey key = OpenKey(root, path, KEY_QUERY_VALUE | view);
    if (!key.IsValid()) return false;
    // The raw bytes, not RegGetValueW: how that one terminates a value with an odd
    // last byte differs between systems, and the rule here must not.
    // Twice at most: the value may grow between asking its size and reading it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        DWORD type = 0, bytes = 0;
        LSTATUS status = ::RegQueryValueExW(key.Get(), name, nullptr, &type, nullptr, &bytes);
        if (status != ERROR_SUCCESS || type != REG_SZ) return false;
        // More than the longest text and its terminator is no value of ours.
        if (bytes / sizeof(wchar_t) > longest + 1) return false;
        // Room for every stored byte (an odd last one too) and our own terminator.
        std::vector<wchar_t> text((bytes + 1) / sizeof(wchar_t) + 1, L'\0');
        DWORD got = static_cast<DWORD>((text.size() - 1) * sizeof(wchar_t));
        status = ::RegQueryValueExW(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &got);
        if (status == ERROR_MORE_DATA) continue;
        if (status != ERROR_SUCCESS || type != REG_SZ) return false;
        // Only the whole characters read; an odd last byte is no character.
        text[std::min<size_t>(got / sizeof(wchar_t), text.size() - 1)] = L'\0';
        const size_t length = std::wstring(text.data()).size();
        if (length > longest) return false;
        value.assign(text.data(), length);
        return true;
    }
    return false;
}

namespace {

bool WriteValue(HKEY root, const wchar_t* path, const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
    // Makes the key with set-value rights only when it is not there yet.
    return ::RegSetKeyValueW(root, path, name, type, data, bytes) == ERROR_SUCCESS;
}

}  // namespace

bool UiRegWriteDword(HKEY root, const wchar_t* path, const wchar_t* name, DWORD value) {
    return WriteValue(root, path, name, REG_DWORD, &value, sizeof(value));
}

bool UiRegWriteText(HKEY root, const wchar_t* path, const wchar_t* name, const std::wstring& value) {
    return WriteValue(root, path, name, REG_SZ, value.c_str(),
                      static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

bool UiRegDeleteValue(HKEY root, const wchar_t* path, const wchar_t* name, REGSAM view) {
    const ScopedRegKey key = OpenKey(root, path, KEY_SET_VALUE | view);
    if (!key.IsValid()) return true;
    const LSTATUS status = ::RegDeleteValueW(key.Get(), name);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

// ---- 2. Monitors -----------------------------------------------------------------------

namespace {

UiRect FromRECT(const RECT& r) {
    return UiRect{r.left, r.top, r.right, r.bottom};
}

UiMonitorAreas AreasOf(HMONITOR monitor) {
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    if (!monitor || !::GetMonitorInfoW(monitor, &mi)) {
        // No monitor answers (a session without a display): the primary screen.
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &mi.rcWork, 0);
        mi.rcMonitor = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    }
    return UiMonitorAreas{FromRECT(mi.rcMonitor), FromRECT(mi.rcWork)};
}

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM p) {
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    if (!::GetMonitorInfoW(monitor, &mi)) return TRUE;
    auto& areas = *reinterpret_cast<std::vector<UiRect>*>(p);
    if (mi.dwFlags & MONITORINFOF_PRIMARY) areas.insert(areas.begin(), FromRECT(mi.rcWork));
    else areas.push_back(FromRECT(mi.rcWork));
    return TRUE;
}

}  // namespace

UiMonitorAreas UiMonitorOfWindow(HWND window) {
    return AreasOf(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

UiMonitorAreas UiMonitorOfRect(const RECT& rect) {
    return AreasOf(::MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST));
}

std::vector<UiRect> UiWorkAreas() {
    std::vector<UiRect> areas;
    ::EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

// ---- 3. Files --------------------------------------------------------------------------

namespace {

template <typename Bytes>
bool ReadInto(const std::wstring& path, Bytes& bytes, size_t maxSize) {
    bytes.clear();
    const ScopedHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size = {};
    if (!file.IsValid() || !::GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 ||
        static_cast<unsigned long long>(size.QuadPart) > maxSize ||
        static_cast<unsigned long long>(size.QuadPart) > MAXDWORD)
        return false;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    if (bytes.empty()) return true;
    DWORD got = 0;
    if (::ReadFile(file.Get(), &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr) && got == bytes.size())
        return true;
    bytes.clear();
    return false;
}

}  // namespace

bool UiReadWholeFile(const std::wstring& path, std::vector<uint8_t>& bytes, size_t maxSize) {
    return ReadInto(path, bytes, maxSize);
}

bool UiReadWholeFile(const std::wstring& path, std::string& bytes, size_t maxSize) {
    return ReadInto(path, bytes, maxSize);
}

// ---- 4. Text ---------------------------------------------------------------------------

std::string UiNarrowText(const std::wstring& text, UINT codePage) {
    if (text.empty() || text.size() > static_cast<size_t>(INT32_MAX)) return std::string();
    const int length = static_cast<int>(text.size());
    const int n = ::WideCharToMultiByte(codePage, 0, text.c_str(), length, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    if (::WideCharToMultiByte(codePage, 0, text.c_str(), length, &out[0], n, nullptr, nullptr) != n)
        return std::string();
    return out;
}

std::wstring UiWideText(const std::string& text, UINT codePage) {
    if (text.empty() || text.size() > static_cast<size_t>(INT32_MAX)) return std::wstring();
    const int length = static_cast<int>(text.size());
    const int n = ::MultiByteToWideChar(codePage, 0, text.c_str(), length, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring out(static_cast<size_t>(n), L'\0');
    if (::MultiByteToWideChar(codePage, 0, text.c_str(), length, &out[0], n) != n) return std::wstring();
    return out;
}

// ---- 5. System DLLs --------------------------------------------------------------------

HMODULE UiSystemLibrary(const wchar_t* dll) {
    if (!dll || !*dll) return nullptr;
    // By its whole path in the system folder: a bare name would also search the
    // exe's folder, where anyone could have put a DLL of that name.
    wchar_t system[MAX_PATH] = {};
    const UINT n = ::GetSystemDirectoryW(system, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(system, n) + L"\\" + dll;
    return ::LoadLibraryW(path.c_str());
}

FARPROC UiSystemProc(const wchar_t* dll, const char* function) {
    const HMODULE module = UiSystemLibrary(dll);
    return module ? ::GetProcAddress(module, function) : nullptr;
}

// ---- 6. Workers ------------------------------------------------------------------------

bool UiStartDetachedWorker(LPTHREAD_START_ROUTINE body, void* parameter) {
    const HANDLE thread = ::CreateThread(nullptr, 0, body, parameter, 0, nullptr);
    if (!thread) return false;
    // Nobody waits for it: the handle is not needed for the thread to run on.
    ::CloseHandle(thread);
    return true;
}
