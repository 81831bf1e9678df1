// The Win32 web browser control: hosts the system web browser object in a
// skinned window, in place over the control's rectangle, and passes the browser's
// events to the window's handler. The portable CWebBrowserUI keeps the settings
// and decides when the object is created; this class does the COM work.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <exdisp.h>

#include "skin/core/UiControls.h"
#include "skin/core/UiTypes.h"
#include "skin/win/ComPtr.h"
#include "skin/win/PaintManager.h"

// What a window implements to hear from its browser. Every operation does
// nothing by default. Arguments are passed on as the browser gave them; the
// VARIANTs are the browser's own, valid only during the call.
class CWebBrowserEventHandler {
public:
    CWebBrowserEventHandler() = default;
    virtual ~CWebBrowserEventHandler() = default;

    // Before a navigation of the page or of one of its frames. `url` holds the
    // address as a BSTR; setting *cancel to VARIANT_TRUE stops the navigation.
    // Only addresses UiNavigationAllowed lets through come here: the control has
    // already stopped every other one.
    virtual void BeforeNavigate2(IDispatch* /*pDisp*/, VARIANT* /*url*/, VARIANT* /*flags*/,
                                 VARIANT* /*targetFrameName*/, VARIANT* /*postData*/, VARIANT* /*headers*/,
                                 VARIANT_BOOL* /*cancel*/) {}
    // After a navigation completed; `controlName` is the name of the control.
    virtual void NavigateComplete2(IDispatch* /*pDisp*/, VARIANT* /*url*/, const CDuiString& /*controlName*/) {}
    virtual void NavigateError(IDispatch* /*pDisp*/, VARIANT* /*url*/, VARIANT* /*frame*/, VARIANT* /*statusCode*/,
                               VARIANT_BOOL* /*cancel*/) {}
    // A page asked for a new window. The control has already refused it (and opened
    // a player's web link in the default browser); *cancel stays VARIANT_TRUE
    // whatever the handler writes.
    virtual void NewWindow3(IDispatch** /*ppDisp*/, VARIANT_BOOL* /*cancel*/, DWORD /*flags*/, BSTR /*urlContext*/,
                            BSTR /*url*/) {}
    virtual void CommandStateChange(long /*command*/, VARIANT_BOOL /*enable*/) {}
    virtual void DocumentComplete(IDispatch* /*pDisp*/, VARIANT* /*url*/) {}
    // The top document's title, whole (NULs inside included) and as the page set
    // it: clean it before showing it.
    virtual void TitleChange(const CDuiString& /*title*/) {}
};

class CWinBrowserSite;
class CWinBrowserEventSink;

class CWinWebBrowserUI : public CWebBrowserUI, public ITranslateAccelerator {
public:
    CWinWebBrowserUI();
    ~CWinWebBrowserUI() override;

    void Navigate2(const wchar_t* url) override;
    void Refresh() override;
    // The hosted browser, or null while none is hosted. Not AddRef'd: the pointer
    // stays valid as long as this control; AddRef it to keep it longer.
    IWebBrowser2* GetWebBrowser2() override;

    // Offers a key message aimed at the page (its window or one below it) to the
    // browser; true when the browser used it and it must not be dispatched. The
    // keys that would open a browser window or dialog (Ctrl+N, O, L, P) are used
    // up here and never reach the browser. The control registers for this with
    // its window's manager once it hosts a page.
    bool TranslateAccelerator(MSG* msg) override;

    // The browser's in-place window, or null.
    HWND GetHostWindow() const;

    // Opens a web address in the player's default browser, as the toolbar's link
    // buttons do; a page's new window comes here when the player asked for it.
    // The opener can be replaced (tests record instead of launching); the call
    // returns the one it replaced.
    using ExternalOpener = void (*)(const wchar_t* url);
    static void OpenInDefaultBrowser(const wchar_t* url);
    static ExternalOpener SetExternalOpener(ExternalOpener opener);

protected:
    bool DoCreateControl() override;
    void OnPlaced(const UiRect& rc) override;
    void OnVisibilityChanged(bool visible) override;

private:
    friend class CWinBrowserSite;
    friend class CWinBrowserEventSink;

    HWND GetOwnerWindow() const;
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
