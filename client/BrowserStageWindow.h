// A stage window that shows a page: the login overlay and the game window. It finds
// the layout's "WebBrowser" control, gives it the home page, this window as its
// handler and the client's navigation policy, keeps the page-failure cover over it
// (placed again on every size and scale change), and opens what the policy sends to
// the player's default browser. A window deriving from it keeps only what is its own.
#pragma once

#include "client/PageFailureCover.h"
#include "client/StageWindows.h"
#include "skin/core/UiPage.h"

class CWebBrowserUI;

class BrowserStageWindow : public StageWindow, public CWebBrowserEventHandler {
public:
    const PageFailureCover& GetPageFailureCover() const { return m_cover; }

    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    // The page's events: the cover follows them; a new window the policy lets out
    // opens in the default browser. Windows that override one call this one too.
    bool BeforeNavigate2(const UiPageNavigation& navigation) override;
    void NavigateComplete2(const std::wstring& url, bool topLevel) override;
    bool NavigateError(const UiPageFailure& failure) override;
    void NewWindow3(const UiNewWindowRequest& request) override;

protected:
    // Finds the browser control and sets it up to show `homePage` at its first
    // placement; null when the layout has none (the window then shows no page).
    CWebBrowserUI* AttachBrowser(const wchar_t* homePage);
    CWebBrowserUI* Browser() const { return m_browser; }
    // The host's reload: over a page that failed, the failed address again; else
    // the page as it is.
    void ReloadPage();
    // Opens a web address in the player's default browser (the client's one opener).
    static void OpenOutside(const wchar_t* url);

    void OnScaleChanged() override;

private:
    CWebBrowserUI* m_browser = nullptr;
    PageFailureCover m_cover;
};
