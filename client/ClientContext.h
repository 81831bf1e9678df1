// The client's process-wide state in one place, reached through Client(), as the
// kit's is through UiModule(). Tests put a fresh one in place for their length with
// ScopedClientContext instead of saving and restoring pieces by hand.
//
// Lifetime: the process's own context is made at its first use and never destroyed.
// At exit COM is gone before static objects (the sound's audio session must not be
// released then), and detached workers (the cache walk) may still be running and
// write their state: both need it to outlive every static.
#pragma once

#include <windows.h>

#include <dbghelp.h>

#include "client/BossKeyWin.h"
#include "client/ClientConfig.h"
#include "client/SoundWin.h"
#include "client/StageWindows.h"
#include "skin/win/ShellOpen.h"

// Everything the crash path needs, made before any crash. Plain data only (fixed
// arrays, a function pointer, a flag): writing a dump may neither allocate nor lock.
struct CrashDumpState {
    using Writer = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION,
                                 PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION);
    Writer write = nullptr;         // the system's dump writer, null until prepared
    wchar_t parent[MAX_PATH] = {};  // %LOCALAPPDATA%\<clientName>
    wchar_t folder[MAX_PATH] = {};  // ...\crashes
    volatile LONG written = 0;      // 1 once a dump was attempted: one per process
};

struct ClientContext {
    // The configuration, filled once at start-up from the embedded document.
    CMicroClientConfig config;
    // The stage windows the whole process reaches.
    ClientStages stages;
    // Whether the game is heard, and this process's audio session.
    ClientSound sound;
    // The boss key the login window registered.
    BossKey bossKey;
    // 1 while the browser cache's walk runs on its own thread; set and cleared with
    // interlocked calls, and only the walk's thread clears it.
    volatile LONG cacheWalking = 0;
    // The crash handler's prepared folder and writer.
    CrashDumpState crashDumps;
    // Opens a web address in the player's default browser: the toolbar's and the
    // login window's links, and a page's window the player asked for. Tests record
    // instead of launching.
    void (*openUrl)(const wchar_t* url) = &UiOpenInDefaultBrowser;
};

// The context in force: the process's own, or a test's. The first call makes the
// process's own.
ClientContext& Client();

// The context in force, or null while the process's own was not made yet: for the
// crash path, which may come before start-up and must not make it (that allocates).
ClientContext* ClientIfMade();

// Puts a fresh context (default values) in force until it goes out of scope, then the
// one before it again. Not for nesting across threads: tests use it on their own thread,
// and wait for any worker they started under it to end before it goes.
class ScopedClientContext {
public:
    ScopedClientContext();
    ~ScopedClientContext();
    ScopedClientContext(const ScopedClientContext&) = delete;
    ScopedClientContext& operator=(const ScopedClientContext&) = delete;

    ClientContext& Get() { return m_context; }

private:
    ClientContext m_context;
    ClientContext* m_previous;
};
