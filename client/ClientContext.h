// The client's process-wide state in one place, reached through Client(), as the
// kit's is through UiModule(). Tests put a fresh one in place for their length with
// ScopedClientContext instead of saving and restoring pieces by hand.
#pragma once

#include "skin/win/ShellOpen.h"

struct ClientContext {
    // Opens a web address in the player's default browser: the toolbar's and the
    // login window's links, and a page's window the player asked for. Tests record
    // instead of launching.
    void (*openUrl)(const wchar_t* url) = &UiOpenInDefaultBrowser;
};

// The context in force: the process's own, or a test's.
ClientContext& Client();

// Puts a fresh context (default values) in force until it goes out of scope, then the
// one before it again. Not for nesting across threads: tests use it on their own thread.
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
