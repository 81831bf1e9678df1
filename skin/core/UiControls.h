// The kit's controls: the class tree a layout builds, with the attributes each
// class knows, placement by the stacking and floating rules, painting in control
// order, and button input. Portable: the Win32 half feeds input in and puts the
// finished bitmap on screen.
#pragma once

#include <cstdint>
#include <vector>

#include "UiBitmap.h"
#include "UiPage.h"
#include "UiTypes.h"

class CUiWindowCore;

// Text style flags; the values are the system's DrawText flags so the Win32 half
// passes them through unchanged.
enum : unsigned {
    UI_DT_LEFT = 0x0,
    UI_DT_CENTER = 0x1,
    UI_DT_RIGHT = 0x2,
    UI_DT_VCENTER = 0x4,
    UI_DT_BOTTOM = 0x8,
    UI_DT_SINGLELINE = 0x20,
    UI_DT_NOPREFIX = 0x800,
};

// Button state bits.
enum : unsigned {
    UISTATE_FOCUSED = 0x01,
    UISTATE_DISABLED = 0x02,
    UISTATE_HOT = 0x08,
    UISTATE_PUSHED = 0x10,
    UISTATE_CAPTURED = 0x40,
};

// Input the window core hands to a control, in client coordinates.
struct UiEvent {
    enum Type { MouseEnter, MouseLeave, MouseMove, ButtonDown, DblClick, ButtonUp, KeyDown, SetFocus, KillFocus };
    Type type = MouseMove;
    int x = 0;
    int y = 0;
    unsigned key = 0;  // virtual-key code for KeyDown
};

inline bool UiPtInRect(const UiRect& rc, int x, int y) {
    return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

class CControlUI {
public:
    CControlUI();
    virtual ~CControlUI();
    CControlUI(const CControlUI&) = delete;
    CControlUI& operator=(const CControlUI&) = delete;

    virtual const wchar_t* GetClass() const { return L"ControlUI"; }

    const CDuiString& GetName() const { return m_name; }
    void SetName(const wchar_t* name);
    virtual const CDuiString& GetText() const { return m_text; }
    virtual void SetText(const wchar_t* text);

    const UiRect& GetPos() const { return m_rcItem; }
    // Places the control (and, for containers, its children) in `rc`.
    virtual void SetPos(const UiRect& rc);

    int GetFixedX() const { return m_fixedXY.cx; }
    int GetFixedY() const { return m_fixedXY.cy; }
    void SetFixedXY(UiSize xy);
    int GetFixedWidth() const { return m_fixed.cx; }
    int GetFixedHeight() const { return m_fixed.cy; }
    void SetFixedWidth(int cx);   // negative: ignored
    void SetFixedHeight(int cy);  // negative: ignored
    int GetMinWidth() const { return m_min.cx; }
    int GetMinHeight() const { return m_min.cy; }
    int GetMaxWidth() const { return m_max.cx; }
    int GetMaxHeight() const { return m_max.cy; }
    void SetMinWidth(int cx);
    void SetMinHeight(int cy);
    void SetMaxWidth(int cx);
    void SetMaxHeight(int cy);

    bool IsFloat() const { return m_float; }
    void SetFloat(bool f);
    bool IsVisible() const { return m_visible; }
    virtual void SetVisible(bool visible);
    bool IsEnabled() const { return m_enabled; }
    virtual void SetEnabled(bool enabled);

    int GetBorderSize() const { return m_borderSize; }
    const UiRect& GetBorderRect() const { return m_borderRect; }
    const CDuiString& GetBkImage() const { return m_bkImage; }
    void SetBkImage(const wchar_t* description);

    CUiWindowCore* GetManager() const { return m_manager; }
    CControlUI* GetParent() const { return m_parent; }
    virtual void SetManager(CUiWindowCore* manager, CControlUI* parent);

    // Applies one layout attribute; the most derived class that knows the name
    // handles it, unknown names are ignored.
    virtual void SetAttribute(const wchar_t* name, const wchar_t* value);

    // The size a stacking layout should give the control (0 = adjustable).
    virtual UiSize EstimateSize(UiSize available);

    // Paints the control, then (containers) its children, into `target`, touching
    // only pixels in `paint`.
    virtual void DoPaint(UiBitmap& target, const UiRect& paint);
    virtual void PaintBkImage(UiBitmap& target, const UiRect& paint);
    virtual void PaintStatusImage(UiBitmap& target, const UiRect& paint);
    virtual void PaintText(UiBitmap& target, const UiRect& paint);

    virtual void DoEvent(const UiEvent& event);
    // The deepest visible control under a point, this one included; null if none.
    virtual CControlUI* FindControlAt(int x, int y);
    // Calls fn for this control and every descendant, in document order.
    virtual void ForEach(void (*fn)(CControlUI*, void*), void* ctx);
    virtual bool IsButton() const { return false; }
    virtual bool Activate();

    // Placement changed (size, position, floating, visibility): re-place before the
    // next painting. Looks only repaint themselves.
    void NeedUpdate();
    void Invalidate();

protected:
    bool DrawImage(UiBitmap& target, const UiRect& paint, const CDuiString& description);
    // The display scale of the window the control is in (96 outside any).
    int Dpi() const;

    CUiWindowCore* m_manager = nullptr;
    CControlUI* m_parent = nullptr;
    CDuiString m_name;
    CDuiString m_text;
    UiRect m_rcItem;
    UiSize m_fixedXY;
    UiSize m_fixed;
    UiSize m_min;
    UiSize m_max{9999, 9999};
    bool m_float = false;
    bool m_visible = true;
    bool m_enabled = true;
    int m_borderSize = 0;
    UiRect m_borderRect;
    CDuiString m_bkImage;
};

class CContainerUI : public CControlUI {
public:
    ~CContainerUI() override;
    const wchar_t* GetClass() const override { return L"ContainerUI"; }

    // Takes ownership.
    bool Add(CControlUI* control);
    int GetCount() const { return static_cast<int>(m_items.size()); }
    CControlUI* GetItemAt(int index) const;

    void SetPos(const UiRect& rc) override;
    void SetManager(CUiWindowCore* manager, CControlUI* parent) override;
    void DoPaint(UiBitmap& target, const UiRect& paint) override;
    CControlUI* FindControlAt(int x, int y) override;
    void ForEach(void (*fn)(CControlUI*, void*), void* ctx) override;

protected:
    // Places a floating child by its fixed position and size inside `parent`.
    void SetFloatPos(CControlUI* child, const UiRect& parent);
    // Shared stacking of the vertical and horizontal layouts.
    void StackChildren(const UiRect& rc, bool vertical);

    std::vector<CControlUI*> m_items;
};

class CVerticalLayoutUI : public CContainerUI {
public:
    const wchar_t* GetClass() const override { return L"VerticalLayoutUI"; }
    void SetPos(const UiRect& rc) override;
};

class CHorizontalLayoutUI : public CContainerUI {
public:
    const wchar_t* GetClass() const override { return L"HorizontalLayoutUI"; }
    void SetPos(const UiRect& rc) override;
};

class CLabelUI : public CControlUI {
public:
    CLabelUI();
    const wchar_t* GetClass() const override { return L"LabelUI"; }
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    UiSize EstimateSize(UiSize available) override;
    void PaintText(UiBitmap& target, const UiRect& paint) override;

    // The text style flags the text is drawn with: the control's own, no prefix
    // characters, and for a label one line.
    virtual unsigned GetDrawStyle() const { return m_textStyle | UI_DT_NOPREFIX | UI_DT_SINGLELINE; }

    uint32_t GetTextColor() const { return m_textColor; }
    uint32_t GetDisabledTextColor() const { return m_disabledTextColor; }
    int GetFont() const { return m_font; }
    unsigned GetTextStyle() const { return m_textStyle; }
    void SetTextStyle(unsigned style) { m_textStyle = style; }

protected:
    uint32_t m_textColor = 0;
    uint32_t m_disabledTextColor = 0;
    int m_font = -1;
    unsigned m_textStyle = UI_DT_VCENTER;
};

// The text style words of an "align" value applied to `style`.
unsigned UiApplyAlign(unsigned style, const wchar_t* value);

class CButtonUI : public CLabelUI {
public:
    CButtonUI();
    const wchar_t* GetClass() const override { return L"ButtonUI"; }
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    void PaintStatusImage(UiBitmap& target, const UiRect& paint) override;
    void DoEvent(const UiEvent& event) override;
    bool IsButton() const override { return true; }
    bool Activate() override;
    void SetEnabled(bool enabled) override;
    // A button draws with its own style flags: it adds no one-line flag of its own.
    unsigned GetDrawStyle() const override { return m_textStyle | UI_DT_NOPREFIX; }

    unsigned GetButtonState() const { return m_state; }
    // The image description painted for the current state (normal when unset).
    const CDuiString& CurrentImage() const;
    const CDuiString& GetNormalImage() const { return m_normalImage; }
    const CDuiString& GetHotImage() const { return m_hotImage; }
    const CDuiString& GetPushedImage() const { return m_pushedImage; }

protected:
    unsigned m_state = 0;
    CDuiString m_normalImage;
    CDuiString m_hotImage;
    CDuiString m_pushedImage;
    CDuiString m_focusedImage;
    CDuiString m_disabledImage;
};

// A hosted object. The portable part keeps its settings and decides when it is
// created; the Win32 half derives from it to create the object and move its window.
class CActiveXUI : public CControlUI {
public:
    CActiveXUI();
    const wchar_t* GetClass() const override { return L"ActiveXUI"; }
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    void SetPos(const UiRect& rc) override;
    void SetVisible(bool visible) override;
    void SetManager(CUiWindowCore* manager, CControlUI* parent) override;

    const CDuiString& GetClsidText() const { return m_clsid; }  // at most 99 characters
    void SetClsidText(const wchar_t* text);
    bool IsDelayCreate() const { return m_delayCreate; }
    void SetDelayCreate(bool delay) { m_delayCreate = delay; }
    bool IsCreated() const { return m_created; }
    // Creates the hosted object once; false when it cannot be (the control then stays empty).
    bool CreateControl();

protected:
    // Platform hooks; the portable defaults host nothing.
    virtual bool DoCreateControl() { return false; }
    virtual void OnPlaced(const UiRect&) {}
    virtual void OnVisibilityChanged(bool) {}

    CDuiString m_clsid;
    bool m_delayCreate = true;
    bool m_created = false;
    bool m_createTried = false;
};

// The "WebBrowser" element: a page engine's view over the control's rectangle. The
// portable half keeps the settings and the window's handler and policy (see
// UiPage.h); the Win32 half hosts the engine and hands its events on as plain values.
class CWebBrowserUI : public CActiveXUI {
public:
    CWebBrowserUI();
    const wchar_t* GetClass() const override { return L"WebBrowserUI"; }
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;

    void SetHomePage(const wchar_t* url) { m_homePage = url ? url : L""; }
    const CDuiString& GetHomePage() const { return m_homePage; }
    void SetAutoNavigation(bool autoNavi) { m_autoNavigation = autoNavi; }
    bool IsAutoNavigation() const { return m_autoNavigation; }
    // A null handler or the one already stored is ignored.
    void SetWebBrowserEventHandler(CWebBrowserEventHandler* handler);
    CWebBrowserEventHandler* GetWebBrowserEventHandler() const { return m_handler; }
    // Where the page may go; not owned, it must outlive the control. Without one no
    // navigation goes ahead.
    void SetPagePolicy(const IUiPagePolicy* policy) { m_policy = policy; }
    const IUiPagePolicy* GetPagePolicy() const { return m_policy; }
    // Whether the policy lets `navigation` go ahead.
    bool PolicyAllows(const UiPageNavigation& navigation) const {
        return m_policy != nullptr && m_policy->MayNavigate(navigation);
    }

    // What a window asks of its page. Each does nothing while no page is hosted.
    virtual void Navigate2(const wchar_t*) {}
    virtual void Refresh() {}
    virtual void Stop() {}
    // The top document's title as the page has it; empty with no document.
    virtual CDuiString GetDocumentTitle() { return CDuiString(); }
    // Shows or hides the page's own window without changing the control's
    // visibility (a window's cover lies over the page meanwhile).
    virtual void ShowPage(bool) {}

protected:
    CDuiString m_homePage;
    bool m_autoNavigation = false;
    CWebBrowserEventHandler* m_handler = nullptr;
    const IUiPagePolicy* m_policy = nullptr;
};

// The class id of the system web browser control, the WebBrowser default.
inline constexpr wchar_t kWebBrowserClsid[] = L"{8856F961-340A-11D0-A96B-00C04FD705A2}";
