#include "client/BossKeyWin.h"

#include <cwchar>

#include "client/ClientContext.h"
#include "client/SoundWin.h"
#include "client/StageWindows.h"
#include "skin/win/PaintManager.h"

namespace {

BOOL CALLBACK CollectWindow(HWND w, LPARAM p) {
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
    return TRUE;
}

}  // namespace

std::vector<HWND> ThreadTopLevelWindows() {
    std::vector<HWND> windows;
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

BossKeyState BossKey::Register(HWND window, const std::wstring& text) {
    Unregister();
    m_window = window;
    m_key = ParseHotKey(text);
    if (!m_key.IsOn()) {
        m_state = BossKeyState::Off;
        return m_state;
    }
    // MOD_NOREPEAT: a key held down toggles once, not on and off with the repeats.
    constexpr UINT kNoRepeat = 0x4000;
    m_state = ::RegisterHotKey(window, kBossKeyId, m_key.modifiers | kNoRepeat, m_key.key) ? BossKeyState::Active
                                                                                           : BossKeyState::Unavailable;
    return m_state;
}

void BossKey::Unregister() {
    if (m_state == BossKeyState::Active && m_window) ::UnregisterHotKey(m_window, kBossKeyId);
    m_state = BossKeyState::Off;
    m_window = nullptr;
}

void BossKey::Toggle() {
    if (m_concealed) Reveal();
    else Conceal();
}

namespace {

// Tooltips come and go with the pointer: one shown again later would hang there.
bool ComesBackByItself(HWND w) {
    wchar_t cls[32] = {};
    ::GetClassNameW(w, cls, 32);
    return std::wcscmp(cls, L"tooltips_class32") == 0;
}

void TellOurWindows(bool concealed) {
    for (HWND w : ThreadTopLevelWindows()) {
        if (CPaintManagerUI::FromWindow(w)) ::SendMessageW(w, WM_CLIENT_CONCEALED, concealed ? 1 : 0, 0);
    }
}

}  // namespace

void BossKey::Conceal() {
    if (m_concealed) return;
    m_concealed = true;
    // An open menu (the tray's) closes first: it runs a loop of its own that must end.
    ::EndMenu();
    m_active = ::GetActiveWindow();
    // Silent before anything goes: the player wants quiet at once.
    Client().sound.SetConcealed(true);
    TellOurWindows(true);
    m_hidden.clear();
    for (HWND w : ThreadTopLevelWindows()) {
        if (!::IsWindowVisible(w) || ComesBackByItself(w)) continue;
        m_hidden.push_back(w);
    }
    for (HWND w : m_hidden) ::ShowWindow(w, SW_HIDE);
}

void BossKey::Reveal() {
    if (!m_concealed) return;
    m_concealed = false;
    // Shown where each was, in its own state (maximized, full screen, minimized), and
    // without being activated one by one.
    for (HWND w : m_hidden) {
        if (::IsWindow(w)) ::ShowWindow(w, SW_SHOWNA);
    }
    m_hidden.clear();
    TellOurWindows(false);
    Client().sound.SetConcealed(false);
    // The key was just pressed, so this process may take the foreground.
    if (m_active && ::IsWindow(m_active) && ::IsWindowVisible(m_active)) ::SetForegroundWindow(m_active);
    m_active = nullptr;
}
