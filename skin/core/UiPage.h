// The page boundary: what a window hears from the page engine behind its "WebBrowser"
// control, and what it is told about where a page may go. Plain values only: a window
// never learns which engine shows its page, and no engine type crosses this line.
#pragma once

#include <string>

#include "UiTypes.h"

// A navigation of the page, or of a frame inside it, about to happen.
struct UiPageNavigation {
    std::wstring url;       // whole, as the engine holds it (NULs inside included)
    bool topLevel = true;   // the page itself, not one of its frames
    bool byPlayer = false;  // the engine says the player started it (a click, a key)
};

// A navigation that did not reach its page.
struct UiPageFailure {
    std::wstring url;
    bool topLevel = true;
    long status = 0;  // an HTTP status, or the engine's network error (a negative HRESULT)
};

// A page asking for a window of its own. The engine never opens one; the window
// decides whether the address opens in the player's default browser.
struct UiNewWindowRequest {
    std::wstring url;
    bool byPlayer = false;  // the engine says the player asked for it (a click, not a script)
};

// What a window implements to hear from its page. Every operation does nothing by
// default. Events come on the window's thread, from inside its message loop; a
// handler may destroy the window (and the control) before it returns.
class CWebBrowserEventHandler {
public:
    CWebBrowserEventHandler() = default;
    virtual ~CWebBrowserEventHandler() = default;
    CWebBrowserEventHandler(const CWebBrowserEventHandler&) = delete;
    CWebBrowserEventHandler& operator=(const CWebBrowserEventHandler&) = delete;

    // Before a navigation of the page or one of its frames; false refuses it. Only
    // navigations the control's page policy lets through come here.
    virtual bool BeforeNavigate2(const UiPageNavigation& /*navigation*/) { return true; }
    // After a navigation reached its page.
    virtual void NavigateComplete2(const std::wstring& /*url*/, bool /*topLevel*/) {}
    // A navigation failed; true when the window shows a page of its own instead, so
    // the engine's error page is not shown.
    virtual bool NavigateError(const UiPageFailure& /*failure*/) { return false; }
    // A page asked for a new window. The control has already refused it.
    virtual void NewWindow3(const UiNewWindowRequest& /*request*/) {}
    // The top document's title, whole (NULs inside included) and as the page set it:
    // clean it before showing it.
    virtual void TitleChange(const CDuiString& /*title*/) {}
};

// Where a page may go: given to the control by the program, enforced by the control
// through every hook its engine offers, before any window hears of a navigation. The
// control holds no rule of its own: with no policy, no navigation goes ahead.
class IUiPagePolicy {
public:
    IUiPagePolicy() = default;
    virtual ~IUiPagePolicy() = default;
    IUiPagePolicy(const IUiPagePolicy&) = delete;
    IUiPagePolicy& operator=(const IUiPagePolicy&) = delete;

    virtual bool MayNavigate(const UiPageNavigation& navigation) const = 0;
};
