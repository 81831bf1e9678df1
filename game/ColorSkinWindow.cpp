#include "game/ColorSkinWindow.h"

#include <wininet.h>

#include <string>

#include "game/GameDecisions.h"
#include "game/MircroClientPlayFrame.h"

ColorSkinWindow::ColorSkinWindow(HWND owner, int x, int y) : m_anchorX(x), m_anchorY(y), m_owner(owner) {}

ColorSkinWindow* ColorSkinWindow::Open(HWND owner, int x, int y) {
    auto* popup = new ColorSkinWindow(owner, x, y);
    // CW_USEDEFAULT sizes mean nothing to a popup; the layout sizes it and
    // InitWindow places it.
    bool attached = false;
    if (!popup->Create(owner, L"colorskin", WS_POPUP, WS_EX_TOOLWINDOW, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                       &attached)) {
        // A window that came and went deleted the popup at its final message.
        if (!attached) delete popup;
        return nullptr;
    }
    popup->ShowWindow(true, true);
    return popup;
}

void ColorSkinWindow::InitWindow() {
    PlaceAt(m_anchorX, m_anchorY);
}

void ColorSkinWindow::PlaceAt(int x, int y) {
    // Always the layout's size, whatever the window was resized to since.
    const UiSize size = m_PaintManager.GetInitSize();
    ::MoveWindow(m_hWnd, x, y, size.cx, size.cy, FALSE);
}

LRESULT ColorSkinWindow::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_KILLFOCUS:
        // A drop-down: gone as soon as the user turns elsewhere.
        ShowWindow(false);
        return 0;
    default:
        break;
    }
    return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
}

void ColorSkinWindow::Notify(TNotifyUI& msg) {
    const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
    switch (PopupActionFor(msg.sType, name)) {
    case PopupAction::Ignore:
        return;
    case PopupAction::FullScreen:
        ToggleFullScreen(m_owner);
        break;
    case PopupAction::AutoStart:
        // Without rights on the machine-wide key nothing is written and the popup stays.
        if (!RegisterAutoStart()) return;
        break;
    case PopupAction::ClearCache:
        ClearBrowserCache();
        break;
    case PopupAction::Hide:
        break;
    }
    ShowWindow(false);
}

void ColorSkinWindow::OnFinalMessage(HWND hWnd) {
    if (::IsWindow(m_owner)) {
        ::SendMessageW(m_owner, WM_SETTINGS_POPUP_GONE, 0, reinterpret_cast<LPARAM>(this));
    }
    WindowImplBase::OnFinalMessage(hWnd);
    delete this;
}

bool RegisterAutoStart() {
    HKEY key = nullptr;
    // KEY_WOW64_64KEY: the 32-bit build must write the key 64-bit Windows reads at logon.
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                        KEY_ALL_ACCESS | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) {
        return false;
    }
    // GetModuleFileNameW truncates silently: grow until the whole path fits.
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    for (;;) {
        length = ::GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length < path.size() || path.size() >= 32768) break;
        path.assign(path.size() * 2, L'\0');
    }
    if (length == 0 || length >= path.size()) {
        ::RegCloseKey(key);
        return true;  // nothing to write; the popup hides as after any action
    }
    path.resize(length);
    const std::wstring command = AutoStartCommand(path);
    // REG_SZ with its terminating null counted in the size.
    const DWORD bytes = static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t));
    const LSTATUS written = ::RegSetValueExW(key, L"TEST", 0, REG_SZ,
                                             reinterpret_cast<const BYTE*>(command.c_str()), bytes);
    ::RegCloseKey(key);
    return written == ERROR_SUCCESS;
}

namespace {

// The WinINet URL cache behind the cache walk.
class WinInetCache : public IUrlCacheEnumerator {
public:
    uintptr_t FindFirst(void* entry, uint32_t& size, uint32_t& error) override {
        DWORD inOut = size;
        HANDLE h = ::FindFirstUrlCacheEntryW(nullptr, static_cast<INTERNET_CACHE_ENTRY_INFOW*>(entry), &inOut);
        Finish(h != nullptr, inOut, size, error);
        return reinterpret_cast<uintptr_t>(h);
    }
    void FindNext(uintptr_t handle, void* entry, uint32_t& size, uint32_t& error) override {
        DWORD inOut = size;
        BOOL ok = ::FindNextUrlCacheEntryW(reinterpret_cast<HANDLE>(handle),
                                          static_cast<INTERNET_CACHE_ENTRY_INFOW*>(entry), &inOut);
        Finish(ok != FALSE, inOut, size, error);
    }
    uint32_t EntryType(const void* entry) override {
        return static_cast<const INTERNET_CACHE_ENTRY_INFOW*>(entry)->CacheEntryType;
    }
    void DeleteEntry(const void* entry) override {
        const wchar_t* url = static_cast<const INTERNET_CACHE_ENTRY_INFOW*>(entry)->lpszSourceUrlName;
        if (url) ::DeleteUrlCacheEntryW(url);
    }
    void Close(uintptr_t handle) override { ::FindCloseUrlCache(reinterpret_cast<HANDLE>(handle)); }

private:
    static void Finish(bool ok, DWORD reported, uint32_t& size, uint32_t& error) {
        error = ok ? 0u : static_cast<uint32_t>(::GetLastError());
        if (!ok) size = reported;
    }
};

}  // namespace

void ClearBrowserCache() {
    WinInetCache cache;
    ClearUrlCache(cache);
}
