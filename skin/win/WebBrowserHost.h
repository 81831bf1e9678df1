// What the web browser control's COM site and event sink call on the control: two
// small interfaces, so the site and the sink depend on these and not on the control
// itself (the control includes them; they never include it back).
#pragma once

#include <windows.h>
#include <ole2.h>

#include <string>

#include "skin/core/UiTypes.h"

// A control's rectangle as the object's calls take it.
inline RECT ToRect(const UiRect& rc) {
    return RECT{rc.left, rc.top, rc.right, rc.bottom};
}

// What the site asks about the window the object lives in.
class IBrowserSiteOwner {
public:
    // The window the object is active in; null once the control let go.
    virtual HWND SiteWindow() const = 0;
    // The control's rectangle in that window's client area.
    virtual UiRect SiteRect() const = 0;
    // The object asked for another rectangle: the layout's stands.
    virtual void SiteRectsChanged() = 0;

protected:
    ~IBrowserSiteOwner() = default;
};

// What the event sink hands on, each event's arguments already taken out of the
// browser's DISPPARAMS. `page` is the browser (top or frame) the event is about; the
// out-flags are always writable.
class IBrowserEventTarget {
public:
    virtual void OnBeforeNavigate(IDispatch* page, const std::wstring& url, VARIANT_BOOL* cancel) = 0;
    virtual void OnNavigateComplete(IDispatch* page, const std::wstring& url) = 0;
    virtual void OnDocumentComplete(IDispatch* page) = 0;
    virtual void OnNavigateError(IDispatch* page, const std::wstring& url, long status, VARIANT_BOOL* cancel) = 0;
    // The sink has already refused the window; `flags` are the browser's NWMF_ ones.
    virtual void OnNewWindow(const std::wstring& url, DWORD flags) = 0;
    virtual void OnTitleChange(const std::wstring& title) = 0;

protected:
    ~IBrowserEventTarget() = default;
};
