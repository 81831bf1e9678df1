// A window's answer to a page that failed: when the top-level page of its browser
// cannot be reached (a network error or an HTTP failure), the engine's own error page
// is not shown; the client's page from the skin package ("netError.xml": the game's
// name, a one-line reason, Retry) covers the browser's area instead. Retry, or the
// host's own reload, navigates to the failed address again; a navigation that
// succeeds takes the cover away. Frames and sub-resources never bring it.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>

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

    // The host's browser events, handed on as they come.
    void BeforeNavigate(IDispatch* pDisp);
    void NavigateError(IDispatch* pDisp, VARIANT* url, VARIANT* status, VARIANT_BOOL* cancel);
    void NavigateComplete(IDispatch* pDisp);

    // After the host's size changed: the cover follows the browser's area.
    void Place();
    // Navigates to the failed address again; false when no page failed.
    bool Retry();
    bool Showing() const;
    // The cover's window, or null while none was made.
    HWND Window() const;

private:
    bool IsTopLevel(IDispatch* pDisp) const;
    void Show(long status);
    void Hide();
    HWND BrowserWindow() const;

    HWND m_host = nullptr;
    CWebBrowserUI* m_browser = nullptr;
    CPageFailurePage* m_page = nullptr;  // deletes itself with its window
    HWND m_pageWindow = nullptr;
    std::wstring m_failedUrl;
    bool m_failedSinceStart = false;  // the navigation under way already failed
};
