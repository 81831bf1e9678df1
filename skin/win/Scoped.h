// Owners that give a Win32 resource back when they go out of scope: one template
// with a small traits struct per kind, so that no function has a hand-written
// release path to keep right on every early return.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <utility>

// One owner for every kind of resource: Traits says what the kind's value is,
// which values hold nothing and how a held one is given back:
//
//   struct Traits {
//       using Value = ...;
//       static Value Empty();              // what an owner holds when it holds nothing
//       static bool IsValid(Value v);      // false for every "nothing" value
//       static void Close(Value v);        // only ever called with a valid value
//   };
template <typename Traits>
class ScopedResource {
public:
    using Value = typename Traits::Value;

    ScopedResource() = default;
    explicit ScopedResource(Value value) : m_value(value) {}
    ~ScopedResource() { Reset(); }
    ScopedResource(ScopedResource&& other) noexcept : m_value(other.Release()) {}
    ScopedResource& operator=(ScopedResource&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    ScopedResource(const ScopedResource&) = delete;
    ScopedResource& operator=(const ScopedResource&) = delete;

    Value Get() const { return m_value; }
    bool IsValid() const { return Traits::IsValid(m_value); }
    // Gives back what is held, now, and holds `value` instead (nothing by default).
    void Reset(Value value = Traits::Empty()) {
        const Value old = std::exchange(m_value, value);
        if (Traits::IsValid(old)) Traits::Close(old);
    }
    // Stops owning what is held and hands it to the caller, who gives it back.
    Value Release() { return std::exchange(m_value, Traits::Empty()); }
    // For an opening call's out-parameter: gives back what is held and hands out
    // the slot to fill.
    Value* Put() {
        Reset();
        return &m_value;
    }

private:
    Value m_value = Traits::Empty();
};

// Traits for a kind whose one "nothing" value is null, given back by one call
// (whatever that call answers: at the end of a scope there is no one to tell).
template <typename T, auto kClose>
struct UiNullEmptyTraits {
    using Value = T;
    static Value Empty() { return nullptr; }
    static bool IsValid(Value v) { return v != nullptr; }
    static void Close(Value v) { kClose(v); }
};

// A kernel handle (file, mutex, ...): closed. Both of the system's "no handle"
// values are empty.
struct UiHandleTraits {
    using Value = HANDLE;
    static Value Empty() { return nullptr; }
    static bool IsValid(Value v) { return v && v != INVALID_HANDLE_VALUE; }
    static void Close(Value v) { ::CloseHandle(v); }
};
using ScopedHandle = ScopedResource<UiHandleTraits>;

// An open registry key: closed.
using ScopedRegKey = ScopedResource<UiNullEmptyTraits<HKEY, &::RegCloseKey>>;

// A menu loaded from resources: destroyed.
using ScopedMenu = ScopedResource<UiNullEmptyTraits<HMENU, &::DestroyMenu>>;

// A memory DC of our own (from CreateCompatibleDC): deleted.
using ScopedMemoryDC = ScopedResource<UiNullEmptyTraits<HDC, &::DeleteDC>>;

// A GDI object (bitmap, font, brush, region) of our own: deleted. It must not be
// selected into a DC any more by then (a ScopedSelect made after it sees to that).
using ScopedGdiObject = ScopedResource<UiNullEmptyTraits<HGDIOBJ, &::DeleteObject>>;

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
