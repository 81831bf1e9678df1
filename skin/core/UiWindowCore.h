// The portable model of one skinned window: its settings from the layout, its
// control tree, the image registry, placement and painting into an off-screen
// bitmap, and the input state (hot, captured, focused control). The Win32 paint
// manager owns one and forwards messages to it; tests and the preview tool use it
// directly.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "UiBitmap.h"
#include "UiControls.h"
#include "UiImageDesc.h"
#include "UiPicture.h"
#include "UiScale.h"
#include "UiTypes.h"

struct UiFontSpec {
    CDuiString face;
    int size = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// What a layout's "Window" element and its "Font" elements set.
struct UiWindowSettings {
    UiSize initSize;
    UiRect sizeBox;
    UiRect caption;
    UiSize roundCorner;
    UiSize minInfo;
    bool alphaBackground = false;
    std::vector<UiFontSpec> fonts;
    int defaultFont = -1;  // index into fonts, -1 = the system's default GUI font
    uint32_t defaultTextColor = 0xFF000000;
    uint32_t defaultDisabledTextColor = 0xFFA7A6AA;
    // The window's display scale (96 = 100 %). Every number above, and every size,
    // position and image rectangle of the controls, is a 100 % value, scaled to this
    // when it is used (UiScale.h).
    int dpi = kUiBaseDpi;
};

// Text is drawn and measured by the platform (GDI on Windows).
class IUiTextRenderer {
public:
    virtual ~IUiTextRenderer() = default;
    // Height of the font's characters (the text metric height).
    virtual int GetFontHeight(int fontIndex) = 0;
    // Draws `text` in `rc` with DrawText-style flags, colour 0x00RRGGBB, touching
    // only pixels inside `clip`.
    virtual void DrawText(UiBitmap& target, const UiRect& clip, const UiRect& rc, const CDuiString& text, uint32_t rgb,
                          int fontIndex, unsigned style) = 0;
};

// Where pictures come from (package, resources, files).
class IUiPictureSource {
public:
    virtual ~IUiPictureSource() = default;
    virtual bool LoadPicture(const CDuiString& name, const CDuiString& resType, std::vector<uint8_t>& bytes) = 0;
};

// Receives notifications ("click") from the window's controls.
class IUiNotifyReceiver {
public:
    virtual ~IUiNotifyReceiver() = default;
    virtual void Notify(CControlUI* sender, const wchar_t* type) = 0;
};

class CUiWindowCore {
public:
    CUiWindowCore();
    ~CUiWindowCore();
    CUiWindowCore(const CUiWindowCore&) = delete;
    CUiWindowCore& operator=(const CUiWindowCore&) = delete;

    UiWindowSettings& Settings() { return m_settings; }
    const UiWindowSettings& Settings() const { return m_settings; }

    // The display scale: a new one drops every prepared picture (they are made
    // again at the new size, registered ones included: their owner registers them
    // again) and places and paints the whole window anew.
    void SetDpi(int dpi);
    int GetDpi() const { return m_settings.dpi; }
    // A 100 % length at the window's scale.
    int32_t Scaled(int32_t v) const { return UiScale(v, m_settings.dpi); }

    // Takes ownership of the tree (replacing any earlier one).
    void AttachRoot(CControlUI* root);
    CControlUI* GetRoot() const { return m_root.get(); }
    CControlUI* FindControl(const wchar_t* name) const;
    CControlUI* FindControlAt(int x, int y) const;
    // A control's name changed or it joined the tree.
    void RegisterName(CControlUI* control);
    void UnregisterName(CControlUI* control);

    void SetClientSize(int width, int height);
    UiSize GetClientSize() const { return m_clientSize; }
    void NeedUpdate();
    bool IsUpdateNeeded() const { return m_updateNeeded; }
    // Places the tree if something marked it; true when it did.
    bool LayoutIfNeeded();

    void Invalidate(const UiRect& rc);
    void InvalidateAll();
    bool HasInvalidRect() const { return !m_invalid.IsEmpty(); }
    // The area to repaint, emptied.
    UiRect TakeInvalidRect();
    // Places if needed, then paints `paint` of the tree into `target` (which is
    // client-sized): the area is cleared to transparent first. Controls draw into
    // the target only through DrawImage and DrawText below: the clearing waits for
    // the first of them, and a picture covering the whole area replaces it.
    void Paint(UiBitmap& target, const UiRect& paint);

    // Image registry: first registration of a name wins; an empty bitmap is refused.
    bool AddImage(const CDuiString& name, UiBitmap bitmap, bool hasAlpha);
    // Registered picture, prepared on first use from the picture source; null when
    // missing or undecodable (tried again next time).
    const UiPreparedImage* GetImage(const CDuiString& name, const CDuiString& resType, bool hasMask, uint32_t mask);
    bool DrawImage(UiBitmap& target, const UiRect& control, const UiRect& paint, const CDuiString& description);
    // Text through the text renderer (nothing without one).
    void DrawText(UiBitmap& target, const UiRect& clip, const UiRect& rc, const CDuiString& text, uint32_t rgb,
                  int fontIndex, unsigned style);

    void SetTextRenderer(IUiTextRenderer* renderer) { m_text = renderer; }
    IUiTextRenderer* GetTextRenderer() const { return m_text; }
    int GetFontHeight(int fontIndex) const;
    void SetPictureSource(IUiPictureSource* source) { m_pictures = source; }
    void SetNotifyReceiver(IUiNotifyReceiver* receiver) { m_notify = receiver; }
    void SendNotify(CControlUI* sender, const wchar_t* type);

    // Input, in client coordinates; none returns a value. A button pressed here
    // holds the capture until its release or OnCaptureLost: after a press the
    // platform asks WantsCapture() and takes the mouse (SetCapture), and lets it go
    // (ReleaseCapture) before it hands over the release.
    void OnMouseMove(int x, int y);
    void OnMouseLeave();
    void OnButtonDown(int x, int y, bool doubleClick);
    void OnButtonUp(int x, int y);
    // A key for the focused control; true when a control took it.
    bool OnKeyDown(unsigned key);
    // Moves the focus to the next (or previous) visible, enabled button.
    void MoveFocus(bool forward);
    void SetFocus(CControlUI* control);
    CControlUI* GetFocus() const { return m_focus; }
    CControlUI* GetHot() const { return m_hot; }
    CControlUI* GetCaptured() const { return m_captured; }
    bool WantsCapture() const { return m_captured != nullptr; }

    // Tells the platform that something needs painting: `rc` is the area, or null
    // when the tree must be placed again (and so everything repainted).
    using ChangeHook = void (*)(void* ctx, const UiRect* rc);
    void SetChangeHook(ChangeHook hook, void* ctx) {
        m_changeHook = hook;
        m_changeCtx = ctx;
    }
    // The captured button loses the capture without a release (another window took it).
    void OnCaptureLost();

    // The platform window (an HWND on Windows), for hosted objects.
    void SetNativeWindow(void* window) { m_native = window; }
    void* GetNativeWindow() const { return m_native; }

    // A control leaves the tree: forget every reference to it.
    void ForgetControl(CControlUI* control);

private:
    UiWindowSettings m_settings;
    std::unique_ptr<CControlUI> m_root;
    std::multimap<CDuiString, CControlUI*> m_names;
    UiSize m_clientSize;
    bool m_updateNeeded = true;
    UiRect m_invalid;
    // While painting: the target whose area still waits to be cleared (null when done).
    UiBitmap* m_clearTarget = nullptr;
    UiRect m_clearArea;
    void FinishClear();
    // Image descriptions as parsed, by their text: a repaint draws the same few again.
    struct DescriptionHash {
        size_t operator()(const CDuiString& s) const { return std::hash<std::wstring>()(s); }
    };
    std::unordered_map<CDuiString, UiImageDesc, DescriptionHash> m_descriptions;
    const UiImageDesc& ParsedDescription(const CDuiString& description);
    // A picture from the picture source prepared at the window's scale.
    bool PreparePicture(const CDuiString& name, const CDuiString& resType, bool hasMask, uint32_t mask,
                        UiPreparedImage& out);
    std::map<CDuiString, std::unique_ptr<UiPreparedImage>> m_images;
    IUiTextRenderer* m_text = nullptr;
    IUiPictureSource* m_pictures = nullptr;
    IUiNotifyReceiver* m_notify = nullptr;
    CControlUI* m_hot = nullptr;
    CControlUI* m_captured = nullptr;
    CControlUI* m_focus = nullptr;
    void* m_native = nullptr;
    ChangeHook m_changeHook = nullptr;
    void* m_changeCtx = nullptr;
};
