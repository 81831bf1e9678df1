// The Win32 web browser control: hosts the system web browser object in a skinned
// window, in place over the control's rectangle, enforces the page policy it was
// given, and hands the browser's events to the window's handler as plain values
// (skin/core/UiPage.h). The portable CWebBrowserUI keeps the settings and decides
// when the object is created; this class does the COM work, and no COM type leaves it.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <exdisp.h>

#include <string>

#include "skin/core/UiControls.h"
#include "skin/core/UiTypes.h"
#include "skin/win/ComPtr.h"
#include "skin/win/PaintManager.h"
#include "skin/win/WebBrowserHost.h"

class CWinBrowserSite;
class CWinBrowserEventSink;

class CWinWebBrowserUI : public CWebBrowserUI,
                         public ITranslateAccelerator,
                         private IBrowserSiteOwner,
                         private IBrowserEventTarget {
public:
    CWinWebBrowserUI();
    ~CWinWebBrowserUI() override;

    void Navigate2(const wchar_t* url) override;
    void Refresh() override;
    void Stop() override;
    CDuiString GetDocumentTitle() override;
    void ShowPage(bool show) override;

    // The hosted browser, or null while none is hosted. Not AddRef'd: the pointer
    // stays valid as long as this control. For the kit and its tests only: windows
    // talk to their page through CWebBrowserUI.
    IWebBrowser2* GetWebBrowser2() const { return m_browser.Get(); }

    // Offers a key message aimed at the page (its window or one below it) to the
    // browser; true when the browser used it and it must not be dispatched. The
    // keys that would open a browser window or dialog (Ctrl+N, O, L, P) are used
    // up here and never reach the browser. The control registers for this with
    // its window's manager once it hosts a page.
    bool TranslateAccelerator(MSG* msg) override;

    // The browser's in-place window, or null.
    HWND GetHostWindow() const;

protected:
    bool DoCreateControl() override;
    void OnPlaced(const UiRect& rc) override;
    void OnVisibilityChanged(bool visible) override;

private:
    // IBrowserSiteOwner
    HWND SiteWindow() const override { return GetOwnerWindow(); }
    UiRect SiteRect() const override { return GetPos(); }
    void SiteRectsChanged() override { ApplyObjectRects(); }

    // IBrowserEventTarget: the browser's events, turned into the handler's values.
    void OnBeforeNavigate(IDispatch* page, const std::wstring& url, VARIANT_BOOL* cancel) override;
    void OnNavigateComplete(IDispatch* page, const std::wstring& url) override;
    void OnDocumentComplete(IDispatch* page) override;
    void OnNavigateError(IDispatch* page, const std::wstring& url, long status, VARIANT_BOOL* cancel) override;
    void OnNewWindow(const std::wstring& url, DWORD flags) override;
    void OnTitleChange(const std::wstring& title) override;

    HWND GetOwnerWindow() const;
    // Whether an event's browser is the page itself rather than one of its frames.
    bool IsTopLevel(IDispatch* page) const;
    // The steps of DoCreateControl.
    bool CreateObject();
    void AttachSite();
    void ConnectEvents();
    void ApplyObjectRects();
    void ReleaseControl();
    void InstallUIHandler(IDispatch* pDisp);
    void StyleTopDocumentBody();

    ComPtr<IOleObject> m_object;
    ComPtr<IWebBrowser2> m_browser;
    ComPtr<IConnectionPoint> m_eventPoint;
    DWORD m_eventCookie = 0;
    HWND m_ownerWindow = nullptr;             // the window the object is active in
    CPaintManagerUI* m_keyManager = nullptr;  // where we are registered for keys
    CWinBrowserSite* m_site = nullptr;        // one reference, ours
    CWinBrowserEventSink* m_sink = nullptr;   // one reference, ours
};
