/*
 * Ties one browser control to the cover that stands in for a failed page. AttachBrowser comes
 * first: it stores the control and attaches the cover to it. Afterwards page events, size changes
 * and scale changes are passed on to the cover, and ReloadPage does nothing while no control is
 * stored.
 */
#include "client/BrowserStageWindow.h"

#include <cwchar>

#include "client/ClientContext.h"
#include "client/NavigationPolicy.h"
#include "skin/core/UiControls.h"
#include "resources/SkinNames.h"

CWebBrowserUI* BrowserStageWindow::AttachBrowser(const wchar_t* homePage) {
    auto* browser = static_cast<CWebBrowserUI*>(m_PaintManager.FindControl(kCtlBrowser));
    // The static_cast checks nothing itself, so the class name is compared before the control is
    // used: one of another class under this name gives null and leaves m_browser unset.
    if (!browser || std::wcscmp(browser->GetClass(), L"WebBrowserUI") != 0) return nullptr;
    m_browser = browser;
    // Only stored: the control asks for them when it creates the page at its first
    // placement, so the policy and the handler hear the very first navigation.
    browser->SetPagePolicy(&ClientNavigationPolicy());
    browser->SetWebBrowserEventHandler(this);
    browser->SetHomePage(homePage);
    if (!browser->IsVisible()) browser->SetVisible(true);
    m_cover.Attach(m_hWnd, browser);
    return browser;
}

LRESULT BrowserStageWindow::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_SIZE) {
        // The base class handles the new size first; the cover is placed after it, and the base's
        // result is returned unchanged.
        const LRESULT result = StageWindow::HandleMessage(uMsg, wParam, lParam);
        m_cover.Place();
        return result;
    }
    return StageWindow::HandleMessage(uMsg, wParam, lParam);
}

void BrowserStageWindow::OnScaleChanged() {
    m_cover.Place();
}

bool BrowserStageWindow::BeforeNavigate2(const UiPageNavigation& navigation) {
    m_cover.BeforeNavigate(navigation.topLevel);
    return true;
}

void BrowserStageWindow::NavigateComplete2(const std::wstring&, bool topLevel) {
    m_cover.NavigateComplete(topLevel);
}

bool BrowserStageWindow::NavigateError(const UiPageFailure& failure) {
    return m_cover.NavigateError(failure);
}

void BrowserStageWindow::NewWindow3(const UiNewWindowRequest& request) {
    if (OpensInDefaultBrowser(request)) OpenOutside(request.url.c_str());
}

void BrowserStageWindow::ReloadPage() {
    if (!m_browser) return;
    // Refresh also runs when the cover is showing but Retry returns false.
    if (!(m_cover.Showing() && m_cover.Retry())) m_browser->Refresh();
}

void BrowserStageWindow::OpenOutside(const wchar_t* url) {
    if (url && Client().openUrl) Client().openUrl(url);
}
