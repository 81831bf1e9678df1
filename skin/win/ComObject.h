// The base of the kit's own COM objects (the web browser's site and its event
// sink): one reference count, with the object deleted by its last Release and by
// nothing else, and the IDispatch answers of an object without type information.
#pragma once

#include <windows.h>
#include <ole2.h>

// COM interfaces declare no destructor; our objects are deleted only by their
// own Release, never through an interface pointer, so the warning does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// Implements IUnknown's counting for every interface in Interfaces (the object
// answers QueryInterface itself). Made with one reference, its creator's.
template <class... Interfaces>
class ComObject : public Interfaces... {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is read into a local first: after `delete this` no member is left.
        const ULONG refs = --m_refs;
        if (refs == 0) delete this;
        return refs;
    }

protected:
    ComObject() = default;
    // Virtual, so that Release deletes the whole object. Protected (and private in
    // the objects): nothing but Release deletes one, never through an interface.
    virtual ~ComObject() = default;

private:
    ULONG m_refs = 1;
};

// A ComObject whose IDispatch (one of Interfaces) has no type library: callers
// reach its members by their DISPIDs through Invoke, the one method it writes.
template <class... Interfaces>
class ComDispatchObject : public ComObject<Interfaces...> {
public:
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override {
        if (pctinfo) *pctinfo = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override {
        if (ppTInfo) *ppTInfo = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
};

#pragma GCC diagnostic pop
