// The layout builder: a layout file becomes a window's settings and fonts and a
// tree of the kit's controls. The platform hands in its own control classes for
// the element names it implements itself; the window's own code hands in a
// callback for names the kit does not know.
#pragma once

#include <cstddef>
#include <cstdint>

#include "UiControls.h"
#include "UiTypes.h"
#include "UiWindowCore.h"

class IDialogBuilderCallback {
public:
    virtual ~IDialogBuilderCallback() = default;
    // A control for an element name the kit does not know, or null to skip it.
    virtual CControlUI* CreateControl(const wchar_t* name) = 0;
};

// Makes a control for an element name, or returns null for a name it does not
// implement (the kit's own class is made then). The Win32 half's makes a web
// browser that really hosts the browser.
using UiControlFactory = CControlUI* (*)(const wchar_t* name);

class CDialogBuilder {
public:
    // `platform`, when given, is asked first for every element.
    explicit CDialogBuilder(UiControlFactory platform = nullptr) : m_platform(platform) {}

    // Parses layout bytes (UTF-8, BOM optional), applies the window attributes and
    // fonts to `core`'s settings and returns the root control (owned by the
    // caller until attached), or null when the layout fails.
    CControlUI* Create(const uint8_t* bytes, size_t size, CUiWindowCore* core,
                       IDialogBuilderCallback* callback = nullptr);
    const CDuiString& GetError() const { return m_error; }

private:
    UiControlFactory m_platform;
    CDuiString m_error;
};
