// The web browser control's event sink, private to the control (WebBrowser.cpp)
// and defined in WebBrowserEvents.cpp. It knows the control only as an
// IBrowserEventTarget.
#pragma once

#include <windows.h>
#include <ole2.h>

#include "skin/win/ComObject.h"
#include "skin/win/WebBrowserHost.h"

// Receives DWebBrowserEvents2 and hands each event on with its arguments taken out.
// Reference counted by COM; the control holds one reference and detaches it before
// it goes away, after which events go nowhere.
class CWinBrowserEventSink final : public ComDispatchObject<IDispatch> {
public:
    explicit CWinBrowserEventSink(IBrowserEventTarget* owner) : m_owner(owner) {}
    void Detach() { m_owner = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                     UINT*) override;

private:
    ~CWinBrowserEventSink() override = default;  // only Release deletes

    // Each event the sink passes on: its id, the arguments it must carry, and what
    // passes it on.
    struct Route {
        DISPID id;
        UINT arguments;
        void (CWinBrowserEventSink::*pass)(DISPPARAMS* params);
    };

    void Dispatch(DISPID id, DISPPARAMS* params);

    void BeforeNavigate2(DISPPARAMS* params);
    void NavigateComplete2(DISPPARAMS* params);
    void DocumentComplete(DISPPARAMS* params);
    void NavigateError(DISPPARAMS* params);
    void NewWindow3(DISPPARAMS* params);
    void TitleChange(DISPPARAMS* params);

    IBrowserEventTarget* m_owner;
};
