// Base of every skinned window: frameless window handling, hit testing by the
// window's caption and sizing bands, default keys, and the creation sequence that
// ends in the window's own InitWindow.
#pragma once

#include <windows.h>

#include "skin/core/UiDialogBuilder.h"
#include "skin/core/UiScale.h"
#include "skin/core/UiTypes.h"
#include "skin/win/PaintManager.h"
#include "skin/win/WindowWnd.h"

// Where a window's layout comes from: the two sources LoadSkin reads.
enum UILIB_RESOURCETYPE {
    UILIB_FILE = 1,         // loose file beside the executable
    UILIB_ZIPRESOURCE = 4,  // zip package stored as a "ZIPRES" resource
};

class WindowImplBase : public CWindowWnd, public INotifyUI, public IMessageFilterUI, public IDialogBuilderCallback {
public:
    WindowImplBase() = default;
    ~WindowImplBase() override = default;

    virtual void InitWindow() {}
    virtual CDuiString GetSkinFolder() = 0;
    virtual CDuiString GetSkinFile() = 0;
    virtual UILIB_RESOURCETYPE GetResourceType() const { return UILIB_FILE; }
    virtual UINT GetResourceID() const { return 0; }
    // Enter and Escape pressed in the window; non-zero when the key was used up.
    virtual LRESULT ResponseDefaultKeyEvent(WPARAM wParam);

    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // Pre-dispatch filter (keys aimed at this window or a child of it).
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
    // Control notifications; "click" goes on to OnClick.
    void Notify(TNotifyUI& msg) override;
    virtual void OnClick(TNotifyUI& msg);
    // Controls for element names the kit does not know; none by default.
    CControlUI* CreateControl(const wchar_t*) override { return nullptr; }

    CPaintManagerUI& GetPaintManager() { return m_PaintManager; }

    // The window's size at 100 %, which must fit its screen at the scale it takes:
    // the layout's initial size unless the window sizes itself otherwise.
    virtual UiSize DesignSize() { return m_PaintManager.GetInitSize(); }
    // The scale the window is drawn at when it is made, out of the system's `dpi`
    // for it and the work area `room` of its monitor: that DPI, or the largest below
    // it at which DesignSize fits (never below 100 %). A window glued to another one
    // takes that one's.
    virtual int ChooseDpi(int dpi, UiSize room) { return UiFitDpi(dpi, DesignSize(), room); }

protected:
    UINT GetClassStyle() const override { return CS_DBLCLKS; }

    virtual LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled);
    virtual LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled);
    virtual LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled);
    virtual LRESULT OnNcHitTest(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled);
    virtual LRESULT OnGetMinMaxInfo(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled);
    virtual LRESULT OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled);
    virtual LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled);
    // WM_DPICHANGED: the window went to a monitor of another scale (or the scale of
    // its monitor changed). It takes the scale ChooseDpi gives for the new DPI, and
    // the system's suggested rectangle when that is the scale; a maximized window the
    // new monitor's work area. Then OnScaleChanged, and one repaint.
    virtual LRESULT OnDpiChanged(int dpi, const RECT& suggested);
    // After a change of scale: what the window sized or registered at the old scale
    // itself (pictures it made, windows it places) is done again here.
    virtual void OnScaleChanged() {}

    // Reads the window's skin: package, layout, tree. False leaves the window
    // without content (no package) and skips InitWindow; a layout that cannot be
    // read ends the process after telling the user.
    bool LoadSkin();

    CPaintManagerUI m_PaintManager;
};

// Whether a control under the caption area drags the window: everything but the
// kit's button (its only control that takes clicks).
bool IsCaptionDragClass(const wchar_t* className);

// Hit-test answer for a point of a frameless skinned window, by its sizing bands:
// HTTOPLEFT ... HTRIGHT, or HTNOWHERE when the point lies in no band.
LRESULT SizeBoxHitTest(int x, int y, int width, int height, const UiRect& sizeBox);
