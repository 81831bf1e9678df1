// Owners that give a Win32 resource back when they go out of scope: one small class
// per kind, so that no function has a hand-written release path to keep right on
// every early return.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <utility>

// Moves a handle-like value out, leaving the empty value behind.
template <typename T>
T UiTake(T& value, T empty = T()) {
    return std::exchange(value, empty);
}

// A kernel handle (file, mutex, ...): closed. Both of the system's "no handle"
// values are empty.
class ScopedHandle {
public:
    explicit ScopedHandle(HANDLE h = nullptr) : m_h(h) {}
    ~ScopedHandle() { Reset(); }
    ScopedHandle(ScopedHandle&& o) noexcept : m_h(UiTake(o.m_h)) {}
    ScopedHandle& operator=(ScopedHandle&& o) noexcept {
        if (this != &o) {
            Reset();
            m_h = UiTake(o.m_h);
        }
        return *this;
    }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;

    HANDLE Get() const { return m_h; }
    bool IsValid() const { return m_h && m_h != INVALID_HANDLE_VALUE; }
    void Reset() {
        if (IsValid()) ::CloseHandle(m_h);
        m_h = nullptr;
    }

private:
    HANDLE m_h;
};

// An open registry key: closed.
class ScopedRegKey {
public:
    ScopedRegKey() = default;
    ~ScopedRegKey() {
        if (m_key) ::RegCloseKey(m_key);
    }
    ScopedRegKey(const ScopedRegKey&) = delete;
    ScopedRegKey& operator=(const ScopedRegKey&) = delete;

    HKEY Get() const { return m_key; }
    // For the opening call to fill in.
    HKEY* Put() { return &m_key; }

private:
    HKEY m_key = nullptr;
};

// A menu loaded from resources: destroyed.
class ScopedMenu {
public:
    explicit ScopedMenu(HMENU menu) : m_menu(menu) {}
    ~ScopedMenu() {
        if (m_menu) ::DestroyMenu(m_menu);
    }
    ScopedMenu(const ScopedMenu&) = delete;
    ScopedMenu& operator=(const ScopedMenu&) = delete;
    HMENU Get() const { return m_menu; }

private:
    HMENU m_menu;
};

// A memory DC of our own: deleted.
class ScopedMemoryDC {
public:
    ScopedMemoryDC() : m_dc(::CreateCompatibleDC(nullptr)) {}
    ~ScopedMemoryDC() { Reset(); }
    ScopedMemoryDC(ScopedMemoryDC&& o) noexcept : m_dc(UiTake(o.m_dc)) {}
    ScopedMemoryDC& operator=(ScopedMemoryDC&& o) noexcept {
        if (this != &o) {
            Reset();
            m_dc = UiTake(o.m_dc);
        }
        return *this;
    }
    ScopedMemoryDC(const ScopedMemoryDC&) = delete;
    ScopedMemoryDC& operator=(const ScopedMemoryDC&) = delete;
    HDC Get() const { return m_dc; }
    void Reset() {
        if (m_dc) ::DeleteDC(m_dc);
        m_dc = nullptr;
    }

private:
    HDC m_dc;
};

// A GDI object (bitmap, font, brush, region) of our own: deleted. It must not be
// selected into a DC any more by then (a ScopedSelect made after it sees to that).
class ScopedGdiObject {
public:
    explicit ScopedGdiObject(HGDIOBJ object = nullptr) : m_object(object) {}
    ~ScopedGdiObject() { Reset(); }
    ScopedGdiObject(ScopedGdiObject&& o) noexcept : m_object(UiTake(o.m_object)) {}
    ScopedGdiObject& operator=(ScopedGdiObject&& o) noexcept {
        if (this != &o) {
            Reset();
            m_object = UiTake(o.m_object);
        }
        return *this;
    }
    ScopedGdiObject(const ScopedGdiObject&) = delete;
    ScopedGdiObject& operator=(const ScopedGdiObject&) = delete;
    HGDIOBJ Get() const { return m_object; }
    void Reset() {
        if (m_object) ::DeleteObject(m_object);
        m_object = nullptr;
    }

private:
    HGDIOBJ m_object;
};

// An object selected into a DC for a while: what was selected before comes back.
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(dc && object ? ::SelectObject(dc, object) : nullptr) {}
    ~ScopedSelect() {
        if (m_previous) ::SelectObject(m_dc, m_previous);
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// COM on this thread for as long as the owner lives; uninitialised only when the
// initialisation succeeded.
class ScopedComInit {
public:
    ScopedComInit() : m_ready(SUCCEEDED(::CoInitialize(nullptr))) {}
    ~ScopedComInit() {
        if (m_ready) ::CoUninitialize();
    }
    ScopedComInit(const ScopedComInit&) = delete;
    ScopedComInit& operator=(const ScopedComInit&) = delete;
    bool Ready() const { return m_ready; }

private:
    bool m_ready;
};
