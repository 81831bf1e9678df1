// The web browser's events as the control gets them: each event's arguments taken
// out of the browser's DISPPARAMS (last first, mostly by reference), and the sink
// kept alive while a handler deletes the control. The one place in the program
// that reads the browser's VARIANTs.
#include "skin/win/WebBrowserEvents.h"

#include <exdisp.h>
#include <exdispid.h>

#include <string>

namespace {

// Event arguments arrive last-first: rgvarg[0] is the final parameter.
VARIANT* EventArg(DISPPARAMS* params, UINT index) {
    if (!params || !params->rgvarg || index >= params->cArgs) return nullptr;
    return &params->rgvarg[params->cArgs - 1 - index];
}

// The browser passes most VARIANT parameters by reference (VT_BYREF|VT_VARIANT);
// the handler gets the VARIANT that holds the value.
VARIANT* ValueOf(VARIANT* v) {
    if (v && V_VT(v) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(v)) return V_VARIANTREF(v);
    return v;
}

IDispatch* DispatchOf(VARIANT* v) {
    v = ValueOf(v);
    if (!v) return nullptr;
    if (V_VT(v) == VT_DISPATCH) return V_DISPATCH(v);
    if (V_VT(v) == (VT_BYREF | VT_DISPATCH) && V_DISPATCHREF(v)) return *V_DISPATCHREF(v);
    return nullptr;
}

// An out-flag the browser reads back after the call. When it did not come by
// reference, `spare` stands in so the handler always has somewhere to write.
VARIANT_BOOL* BoolRefOf(VARIANT* v, VARIANT_BOOL* spare) {
    if (v && V_VT(v) == (VT_BYREF | VT_BOOL) && V_BOOLREF(v)) return V_BOOLREF(v);
    *spare = VARIANT_FALSE;
    return spare;
}

long LongOf(VARIANT* v) {
    VARIANT tmp;
    VariantInit(&tmp);
    long value = 0;
    if (v && SUCCEEDED(VariantChangeType(&tmp, v, 0, VT_I4))) value = V_I4(&tmp);
    VariantClear(&tmp);
    return value;
}

BSTR BstrOf(VARIANT* v) {
    v = ValueOf(v);
    if (!v) return nullptr;
    if (V_VT(v) == VT_BSTR) return V_BSTR(v);
    if (V_VT(v) == (VT_BYREF | VT_BSTR) && V_BSTRREF(v)) return *V_BSTRREF(v);
    return nullptr;
}

// The whole text of a BSTR, NULs inside included: the browser reads its length,
// not its first NUL, and so must every decision about it.
std::wstring TextOf(BSTR b) {
    return b ? std::wstring(b, ::SysStringLen(b)) : std::wstring();
}

}  // namespace

HRESULT STDMETHODCALLTYPE CWinBrowserEventSink::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, DIID_DWebBrowserEvents2)) {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE CWinBrowserEventSink::Invoke(DISPID dispIdMember, REFIID, LCID, WORD, DISPPARAMS* params,
                                                       VARIANT*, EXCEPINFO*, UINT*) {
    // A handler may delete the control (and so detach us) while we are in
    // here: keep ourselves alive and look at m_owner again after each call out.
    AddRef();
    Dispatch(dispIdMember, params);
    Release();
    return S_OK;
}

void CWinBrowserEventSink::Dispatch(DISPID id, DISPPARAMS* params) {
    static const Route kRoutes[] = {
        {DISPID_BEFORENAVIGATE2, 7, &CWinBrowserEventSink::BeforeNavigate2},
        {DISPID_NAVIGATECOMPLETE2, 2, &CWinBrowserEventSink::NavigateComplete2},
        {DISPID_DOCUMENTCOMPLETE, 2, &CWinBrowserEventSink::DocumentComplete},
        {DISPID_NAVIGATEERROR, 5, &CWinBrowserEventSink::NavigateError},
        {DISPID_NEWWINDOW3, 5, &CWinBrowserEventSink::NewWindow3},
        {DISPID_TITLECHANGE, 1, &CWinBrowserEventSink::TitleChange},
    };
    if (!m_owner || !params) return;
    for (const Route& r : kRoutes) {
        if (r.id != id) continue;
        if (params->cArgs >= r.arguments) (this->*r.pass)(params);
        return;
    }
}

void CWinBrowserEventSink::BeforeNavigate2(DISPPARAMS* params) {
    VARIANT_BOOL spare = VARIANT_FALSE;
    VARIANT_BOOL* cancel = BoolRefOf(EventArg(params, 6), &spare);
    m_owner->OnBeforeNavigate(DispatchOf(EventArg(params, 0)), TextOf(BstrOf(EventArg(params, 1))), cancel);
}

void CWinBrowserEventSink::NavigateComplete2(DISPPARAMS* params) {
    m_owner->OnNavigateComplete(DispatchOf(EventArg(params, 0)), TextOf(BstrOf(EventArg(params, 1))));
}

void CWinBrowserEventSink::DocumentComplete(DISPPARAMS* params) {
    m_owner->OnDocumentComplete(DispatchOf(EventArg(params, 0)));
}

void CWinBrowserEventSink::NavigateError(DISPPARAMS* params) {
    VARIANT_BOOL spare = VARIANT_FALSE;
    m_owner->OnNavigateError(DispatchOf(EventArg(params, 0)), TextOf(BstrOf(EventArg(params, 1))),
                             LongOf(ValueOf(EventArg(params, 3))), BoolRefOf(EventArg(params, 4), &spare));
}

void CWinBrowserEventSink::NewWindow3(DISPPARAMS* params) {
    VARIANT_BOOL spare = VARIANT_FALSE;
    VARIANT_BOOL* cancel = BoolRefOf(EventArg(params, 1), &spare);
    // A page never opens a browser window of its own: it would have none of our
    // filters and could be made to look like anything. Refused before anyone hears
    // of it, and whatever the control does with the request.
    *cancel = VARIANT_TRUE;
    const DWORD flags = static_cast<DWORD>(LongOf(EventArg(params, 2)));
    m_owner->OnNewWindow(TextOf(BstrOf(EventArg(params, 4))), flags);
    *cancel = VARIANT_TRUE;
}

void CWinBrowserEventSink::TitleChange(DISPPARAMS* params) {
    m_owner->OnTitleChange(TextOf(BstrOf(EventArg(params, 0))));
}
