// A window's answer to a page that failed: when the top-level page of its browser
// cannot be reached (a network error or an HTTP failure), the engine's own error page
// is not shown; the client's page from the skin package ("netError.xml": the game's
// name, a one-line reason, Retry) covers the browser's area instead. Retry, or the
// host's own reload, navigates to the failed address again; a navigation that
// succeeds takes the cover away. Frames and sub-resources never bring it.
#pragma once

#include <windows.h>

#include <string>

#include "skin/core/UiPage.h"

class CWebBrowserUI;
class CPageFailurePage;

class PageFailureCover {
public:
    PageFailureCover() = default;
    ~PageFailureCover();
    PageFailureCover(const PageFailureCover&) = delete;
    PageFailureCover& operator=(const PageFailureCover&) = delete;

    // The window the browser control lives in, and the control.
    void Attach(HWND host, CWebBrowserUI* browser);

    // The host's browser events, handed on as they come. NavigateError is true when
    // the cover shows instead of the engine's own error page.
    void BeforeNavigate(bool topLevel);
    bool NavigateError(const UiPageFailure& failure);
    void NavigateComplete(bool topLevel);

    // After the host's size changed: the cover follows the browser's area.
    void Place();
    // Navigates to the failed address again; false when no page failed.
    bool Retry();
    bool Showing() const;
    // The cover's window, or null while none was made.
    HWND Window() const;

private:
    void Show(long status);
    void Hide();

    HWND m_host = nullptr;
    CWebBrowserUI* m_browser = nullptr;
    CPageFailurePage* m_page = nullptr;  // deletes itself with its window
    HWND m_pageWindow = nullptr;
    std::wstring m_failedUrl;
    bool m_failedSinceStart = false;  // the navigation under way already failed
};
