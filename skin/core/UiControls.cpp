/*
 * Places, paints and feeds input to a tree of controls in which containers own their children.
 * Property setters store a value and then ask the window core either for a new placement
 * (NeedUpdate) or just a repaint (Invalidate); without a core both do nothing. SetPos runs down
 * the tree and fixes m_rcItem, which painting, hit testing and button input then read, so
 * placement has to come before them. DoPaint goes down the same tree with an ever smaller clip
 * area, and a button turns mouse and key events into a "click" notification through the core.
 * SetManager ties a subtree to the core, which supplies the scale, the name registry and the
 * drawing.
 */
#include "skin/core/UiControls.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>

#include "skin/core/UiChars.h"
#include "skin/core/UiImageDesc.h"
#include "skin/core/UiKeys.h"
#include "skin/core/UiNumbers.h"
#include "skin/core/UiPainter.h"
#include "skin/core/UiScale.h"
#include "skin/core/UiWindowCore.h"

namespace {

// Accepts crossed bounds, for which std::clamp is undefined: minimum and maximum are set
// separately and may contradict each other. Clamp(50, 100, 80) first becomes 100, then 80.
int Clamp(int v, int lo, int hi) {
    // Raised to the minimum first, then lowered to the maximum: the maximum wins.
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}

}  // namespace

// ---- CControlUI ---------------------------------------------------------------------

CControlUI::CControlUI() = default;

CControlUI::~CControlUI() {
    // The core is told while the pointer is still valid; a control that never joined a window has
    // nobody to tell.
    if (m_manager) m_manager->ForgetControl(this);
}

void CControlUI::SetName(const wchar_t* name) {
    // Must run before m_name changes: the core gets only the control, so the old name can be read
    // from it only now.
    if (m_manager) m_manager->UnregisterName(this);
    m_name = name ? name : L"";
    if (m_manager) m_manager->RegisterName(this);
}

void CControlUI::SetText(const wchar_t* text) {
    CDuiString t = text ? text : L"";
    // Equal text costs no repaint. Changed text only repaints and does not ask for a new
    // placement.
    if (t == m_text) return;
    m_text = std::move(t);
    Invalidate();
}

void CControlUI::SetPos(const UiRect& rc) {
    UiRect r = UiClampedRect(rc.left, rc.top, rc.right, rc.bottom);
    // A rectangle turned inside out becomes an empty one at its left or top edge: left 100 and
    // right 60 give right 100, width 0.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    // Leaves only this base step: the containers' own SetPos still goes on to place their children
    // after an unchanged rectangle.
    if (r == m_rcItem) return;
    Invalidate();  // where it was
    m_rcItem = r;
    Invalidate();  // where it is
}

// Stored unscaled. The sign matters to SetFloatPos: 0 or more counts from the parent's left or
// top, a negative value from its right or bottom.
void CControlUI::SetFixedXY(UiSize xy) {
    m_fixedXY = xy;
    NeedUpdate();
}

// Stored unscaled, with 0 meaning "no fixed width": a horizontal layout then shares out room, a
// vertical one gives its full width.
void CControlUI::SetFixedWidth(int cx) {
    if (cx < 0) return;
    m_fixed.cx = cx;
    NeedUpdate();
}

void CControlUI::SetFixedHeight(int cy) {
    if (cy < 0) return;
    m_fixed.cy = cy;
    NeedUpdate();
}

void CControlUI::SetMinWidth(int cx) {
    if (cx < 0) return;
    m_min.cx = cx;
    NeedUpdate();
}

void CControlUI::SetMinHeight(int cy) {
    if (cy < 0) return;
    m_min.cy = cy;
    NeedUpdate();
}

// The bounds act in stacking only; SetFloatPos does not read them. A maximum of 0 is taken
// literally and gives a stacked child no width.
void CControlUI::SetMaxWidth(int cx) {
    if (cx < 0) return;
    m_max.cx = cx;
    NeedUpdate();
}

void CControlUI::SetMaxHeight(int cy) {
    if (cy < 0) return;
    m_max.cy = cy;
    NeedUpdate();
}

void CControlUI::SetFloat(bool f) {
    if (m_float == f) return;
    m_float = f;
    NeedUpdate();
}

void CControlUI::SetVisible(bool visible) {
    if (m_visible == visible) return;
    m_visible = visible;
    Invalidate();
    // Stacking skips hidden children, so showing or hiding one moves its siblings as well.
    NeedUpdate();
}

void CControlUI::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    Invalidate();
}

void CControlUI::SetBkImage(const wchar_t* description) {
    CDuiString d = description ? description : L"";
    if (d == m_bkImage) return;
    m_bkImage = std::move(d);
    Invalidate();
}

void CControlUI::SetManager(CUiWindowCore* manager, CControlUI* parent) {
    // Moving to another window, or to none, first takes the control out of the old one. The same
    // core again skips this step.
    if (m_manager && m_manager != manager) m_manager->ForgetControl(this);
    m_manager = manager;
    m_parent = parent;
    // A name given before the control had a window is registered here, since SetName had no core
    // to tell then.
    if (m_manager) m_manager->RegisterName(this);
}

void CControlUI::SetAttribute(const wchar_t* name, const wchar_t* value) {
    if (UiStrEqual(name, L"name")) {
        SetName(value);
    } else if (UiStrEqual(name, L"pos")) {
        UiRect r = UiReadRect(value);
        // For a negative left edge the right edge is stored as the position, as SetFloatPos
        // expects. Left -110 and right -10 give x -10 and width 100, which lands 110 to 10 units
        // inside the parent's right edge.
        SetFixedXY(UiSize{r.left >= 0 ? r.left : r.right, r.top >= 0 ? r.top : r.bottom});
        // The subtraction is done in 64 bits because the two edges may lie further apart than an
        // int can hold. A negative result is ignored by the setter, so the earlier width stays.
        SetFixedWidth(UiSaturate32(int64_t{r.right} - r.left));
        SetFixedHeight(UiSaturate32(int64_t{r.bottom} - r.top));
    } else if (UiStrEqual(name, L"float")) {
        SetFloat(UiReadBool(value));
    } else if (UiStrEqual(name, L"width")) {
        SetFixedWidth(UiReadInt(value));
    } else if (UiStrEqual(name, L"height")) {
        SetFixedHeight(UiReadInt(value));
    } else if (UiStrEqual(name, L"minwidth")) {
        SetMinWidth(UiReadInt(value));
    } else if (UiStrEqual(name, L"minheight")) {
        SetMinHeight(UiReadInt(value));
    } else if (UiStrEqual(name, L"maxwidth")) {
        SetMaxWidth(UiReadInt(value));
    } else if (UiStrEqual(name, L"maxheight")) {
        SetMaxHeight(UiReadInt(value));
    } else if (UiStrEqual(name, L"bordersize")) {
        // A comma means one value per side, and m_borderSize keeps what it had. A single number
        // clears the per-side values so that they don't linger.
        if (std::wcschr(value, L',')) {
            m_borderRect = UiReadRect(value);
        } else {
            m_borderSize = UiReadInt(value);
            m_borderRect = UiRect{};
        }
    } else if (UiStrEqual(name, L"text")) {
        SetText(value);
    } else if (UiStrEqual(name, L"visible")) {
        SetVisible(UiReadBool(value));
    } else if (UiStrEqual(name, L"enabled")) {
        SetEnabled(UiReadBool(value));
    } else if (UiStrEqual(name, L"bkimage")) {
        SetBkImage(value);
    }
}

UiSize CControlUI::EstimateSize(UiSize) {
    return UiScaleSize(m_fixed, Dpi());
}

int CControlUI::Dpi() const {
    return m_manager ? m_manager->GetDpi() : kUiBaseDpi;
}

void CControlUI::DoPaint(UiBitmap& target, const UiRect& paint) {
    // The painting steps get only the overlap as their limit, while DrawImage still lays the image
    // out over the whole of m_rcItem. A partial repaint therefore shows the same picture as a full
    // one.
    UiRect area = UiIntersect(paint, m_rcItem);
    if (area.IsEmpty()) return;
    // Back to front: the state image covers the background and the text covers both.
    PaintBkImage(target, area);
    PaintStatusImage(target, area);
    PaintText(target, area);
}

void CControlUI::PaintBkImage(UiBitmap& target, const UiRect& paint) {
    if (!m_bkImage.empty()) DrawImage(target, paint, m_bkImage);
}

void CControlUI::PaintStatusImage(UiBitmap&, const UiRect&) {}
void CControlUI::PaintText(UiBitmap&, const UiRect&) {}
void CControlUI::DoEvent(const UiEvent&) {}

CControlUI* CControlUI::FindControlAt(int x, int y) {
    // A disabled control is still found. The right and bottom edges are outside, so neighbours
    // that share an edge never both claim a point.
    return (m_visible && UiPtInRect(m_rcItem, x, y)) ? this : nullptr;
}

void CControlUI::ForEach(void (*fn)(CControlUI*, void*), void* ctx) {
    fn(this, ctx);
}

// Only answers whether activation is allowed; CButtonUI asks this first and then sends its click.
bool CControlUI::Activate() {
    return m_visible && m_enabled;
}

void CControlUI::NeedUpdate() {
    if (m_manager) m_manager->NeedUpdate();
}

void CControlUI::Invalidate() {
    // Uses the current m_rcItem, which is why SetPos calls it once before and once after the
    // change. A control not yet placed has nothing to repaint.
    if (m_manager && !m_rcItem.IsEmpty()) m_manager->Invalidate(m_rcItem);
}

bool CControlUI::DrawImage(UiBitmap& target, const UiRect& paint, const CDuiString& description) {
    return m_manager && m_manager->DrawImage(target, m_rcItem, paint, description);
}

// ---- CContainerUI -------------------------------------------------------------------

CContainerUI::~CContainerUI() {
    // Each child signs itself off from the core in its own destructor. A child must not be deleted
    // elsewhere while it is still listed here, or it would be deleted twice.
    for (CControlUI* c : m_items) delete c;
}

// Only null is refused. Add a control once and to one container only, since each listed pointer is
// deleted by its container.
bool CContainerUI::Add(CControlUI* control) {
    if (!control) return false;
    m_items.push_back(control);
    control->SetManager(m_manager, this);
    NeedUpdate();
    return true;
}

CControlUI* CContainerUI::GetItemAt(int index) const {
    return (index >= 0 && index < GetCount()) ? m_items[static_cast<size_t>(index)] : nullptr;
}

void CContainerUI::SetManager(CUiWindowCore* manager, CControlUI* parent) {
    // The container joins first, then its children with this container as their parent, so a
    // subtree built without a window is connected in one call.
    CControlUI::SetManager(manager, parent);
    for (CControlUI* c : m_items) c->SetManager(manager, this);
}

void CContainerUI::SetPos(const UiRect& rc) {
    CControlUI::SetPos(rc);
    for (CControlUI* c : m_items) {
        if (!c->IsVisible()) continue;
        // Floating or not, children are placed in m_rcItem rather than `rc`, because the base step
        // may have corrected it. Those that don't float each get the whole rectangle and lie on
        // top of one another.
        if (c->IsFloat()) SetFloatPos(c, m_rcItem);
        else c->SetPos(m_rcItem);
    }
}

void CContainerUI::SetFloatPos(CControlUI* child, const UiRect& p) {
    // Sums in 64 bits: fixed positions and sizes may be anything a layout wrote.
    // Both edges are scaled, so the width is what the scale makes of the edges.
    const int dpi = Dpi();
    const int64_t x = child->GetFixedX(), y = child->GetFixedY();
    const int64_t w = child->GetFixedWidth(), h = child->GetFixedHeight();
    int64_t left, top, right, bottom;
    // A position of 0 counts from the left or top, so a child cannot be set flush with the far
    // edge through a position of 0.
    if (x >= 0) {
        left = p.left + UiScaleWide(x, dpi);
        right = p.left + UiScaleWide(x + w, dpi);
    } else {
        // Here x is the distance of the child's right edge from the parent's. At the base scale, x
        // -10 and width 100 in a parent ending at 400 give right 390 and left 290.
        right = p.right + UiScaleWide(x, dpi);
        left = p.right + UiScaleWide(x - w, dpi);
    }
    if (y >= 0) {
        top = p.top + UiScaleWide(y, dpi);
        bottom = p.top + UiScaleWide(y + h, dpi);
    } else {
        bottom = p.bottom + UiScaleWide(y, dpi);
        top = p.bottom + UiScaleWide(y - h, dpi);
    }
    child->SetPos(UiClampedRect(left, top, right, bottom));
}

namespace {

// A stacked child, decided once: it takes a share of the room the fixed children
// leave (adjustable), or its own size within its bounds (a bounded size of 0
// keeps it fixed).
struct StackItem {
    CControlUI* control;
    // When true, `wanted` is 0 and PlaceStacked works out the size.
    bool adjustable;
    int wanted;  // bounded, for a fixed child
};

// Stacking along one direction: "along" is the stacking direction (the height
// when vertical), "across" the other one. Sizes and bounds at the window's scale.
struct StackAxis {
    bool vertical;
    int dpi;

    int MinAlong(const CControlUI* c) const { return UiScale(vertical ? c->GetMinHeight() : c->GetMinWidth(), dpi); }
    int MaxAlong(const CControlUI* c) const { return UiScale(vertical ? c->GetMaxHeight() : c->GetMaxWidth(), dpi); }

    // The child is offered the full room, not what its siblings leave. An estimate of 0 makes it
    // adjustable, and its bounds are applied later to its share; an estimate of 20 with a minimum
    // of 30 is fixed at 30.
    StackItem Measure(CControlUI* c, int across, int along) const {
        const UiSize estimate = c->EstimateSize(UiSize{vertical ? across : along, vertical ? along : across});
        const int wanted = vertical ? estimate.cy : estimate.cx;
        if (wanted == 0) return StackItem{c, true, 0};
        return StackItem{c, false, Clamp(wanted, MinAlong(c), MaxAlong(c))};
    }

    // Its fixed size across, or all of `across`, within its bounds.
    int Across(const CControlUI* c, int across) const {
        int cross = UiScale(vertical ? c->GetFixedWidth() : c->GetFixedHeight(), dpi);
        // No fixed size means fill the layout's breadth. The bounds still win: a minimum of 300 in
        // a layout 200 wide gives 300, and painting cuts off the excess.
        if (cross == 0) cross = across;
        cross = std::max(0, cross);
        return vertical ? Clamp(cross, UiScale(c->GetMinWidth(), dpi), UiScale(c->GetMaxWidth(), dpi))
                        : Clamp(cross, UiScale(c->GetMinHeight(), dpi), UiScale(c->GetMaxHeight(), dpi));
    }

    // Takes the running position in 64 bits and brings the edges into range only when the
    // rectangle is built, so long stacks cannot overflow on the way.
    UiRect Place(const UiRect& rc, int64_t pos, int64_t size, int cross) const {
        if (vertical) return UiClampedRect(rc.left, pos, int64_t{rc.left} + cross, pos + size);
        return UiClampedRect(pos, rc.top, pos + size, int64_t{rc.top} + cross);
    }
};

// Places the stacked children one after the other from the start of `rc`.
void PlaceStacked(const std::vector<StackItem>& stacked, const UiRect& rc, const StackAxis& axis, int adjustable,
                  long long fixedTotal) {
    const int across = axis.vertical ? rc.Width() : rc.Height();
    const int along = axis.vertical ? rc.Height() : rc.Width();
    // Room of 300 with 100 fixed and three adjustable children gives a share of 66; two take 66
    // and the last 68. When the fixed children already need more than the room, the share is 0 and
    // only minimum sizes remain.
    const long long share = adjustable > 0 ? std::max(0LL, (along - fixedTotal) / adjustable) : 0;
    long long remaining = along;
    long long remainingFixed = fixedTotal;
    int adjustableSeen = 0;
    int64_t pos = axis.vertical ? rc.top : rc.left;
    for (const StackItem& item : stacked) {
        CControlUI* c = item.control;
        long long size;
        if (!item.adjustable) {
            size = item.wanted;
            // Counts the fixed sizes still to come, so that the last adjustable child leaves room
            // for fixed children placed after it.
            remainingFixed -= size;
        } else {
            ++adjustableSeen;
            // The last adjustable child takes what rounding left over.
            size = (adjustableSeen == adjustable) ? std::max(0LL, remaining - remainingFixed) : share;
            // Limited to the int range before the cast, which could otherwise change the value. In
            // the example above, a first child held to 40 by its maximum leaves the last one 94;
            // when the last is held back itself, the gap stays empty.
            size = Clamp(static_cast<int>(std::min<long long>(size, INT32_MAX)), axis.MinAlong(c), axis.MaxAlong(c));
        }
        const int64_t s = size;
        c->SetPos(axis.Place(rc, pos, s, axis.Across(c, across)));
        // Advances by the bounded size, even past the end of `rc`; children out there are placed
        // but clipped away by the container's DoPaint.
        pos += s;
        remaining -= size;
    }
}

}  // namespace

// Needs two passes: a share is known only after the fixed sizes have been added up. Hidden
// children take no room, and floating ones are placed at once without taking any.
void CContainerUI::StackChildren(const UiRect& rc, bool vertical) {
    const StackAxis axis{vertical, Dpi()};
    const int across = vertical ? rc.Width() : rc.Height();
    const int along = vertical ? rc.Height() : rc.Width();
    std::vector<StackItem> stacked;
    stacked.reserve(m_items.size());
    int adjustable = 0;
    long long fixedTotal = 0;
    for (CControlUI* c : m_items) {
        if (!c->IsVisible()) continue;
        if (c->IsFloat()) {
            SetFloatPos(c, rc);
            continue;
        }
        stacked.push_back(axis.Measure(c, across, along));
        if (stacked.back().adjustable) ++adjustable;
        else fixedTotal += stacked.back().wanted;
    }
    PlaceStacked(stacked, rc, axis, adjustable, fixedTotal);
}

void CContainerUI::DoPaint(UiBitmap& target, const UiRect& paint) {
    // Does not look at the container's own visibility; for a child, the parent's loop has checked
    // it before the call.
    UiRect area = UiIntersect(paint, m_rcItem);
    if (area.IsEmpty()) return;
    CControlUI::DoPaint(target, area);
    // Children in document order, each clipped to this container.
    for (CControlUI* c : m_items) {
        if (c->IsVisible()) c->DoPaint(target, area);
    }
}

CControlUI* CContainerUI::FindControlAt(int x, int y) {
    if (!m_visible || !UiPtInRect(m_rcItem, x, y)) return nullptr;
    // Later siblings are drawn over earlier ones, so they are hit first.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (CControlUI* hit = (*it)->FindControlAt(x, y)) return hit;
    }
    // A point over no child belongs to the container itself. Parts of a child beyond the container
    // are not hit, just as they are not painted.
    return this;
}

// `fn` must not add or delete controls in the tree, since the loops are still walking the child
// lists.
void CContainerUI::ForEach(void (*fn)(CControlUI*, void*), void* ctx) {
    fn(this, ctx);
    for (CControlUI* c : m_items) c->ForEach(fn, ctx);
}

void CVerticalLayoutUI::SetPos(const UiRect& rc) {
    // Its own rectangle only: the stacking below, not the container's, places the children.
    CControlUI::SetPos(rc);  // NOLINT(bugprone-parent-virtual-call)
    // Runs even when the rectangle is unchanged, because a child's new size or visibility also
    // calls for restacking.
    StackChildren(m_rcItem, true);
}

void CHorizontalLayoutUI::SetPos(const UiRect& rc) {
    CControlUI::SetPos(rc);  // NOLINT(bugprone-parent-virtual-call): as the vertical layout
    StackChildren(m_rcItem, false);
}

// ---- CLabelUI -------------------------------------------------------------------------

CLabelUI::CLabelUI() = default;

// The order of the tests decides, not the order of the words: "left" and "right" together end as
// right. Starting from UI_DT_VCENTER, "right,bottom" goes from 0x4 to 0x2 and then to 0x2A.
unsigned UiApplyAlign(unsigned style, const wchar_t* value) {
    if (!value) return style;
    // Each word found anywhere in the value counts, in this order; "vcenter"
    // therefore also counts as "center".
    if (std::wcsstr(value, L"left")) style &= ~(UI_DT_CENTER | UI_DT_RIGHT | UI_DT_VCENTER | UI_DT_SINGLELINE);
    if (std::wcsstr(value, L"center")) {
        style &= ~UI_DT_RIGHT;
        style |= UI_DT_CENTER;
    }
    if (std::wcsstr(value, L"right")) {
        style &= ~(UI_DT_CENTER | UI_DT_VCENTER | UI_DT_SINGLELINE);
        style |= UI_DT_RIGHT;
    }
    if (std::wcsstr(value, L"top")) {
        style &= ~(UI_DT_VCENTER | UI_DT_BOTTOM);
        style |= UI_DT_SINGLELINE;
    }
    if (std::wcsstr(value, L"vcenter")) {
        style &= ~UI_DT_BOTTOM;
        style |= UI_DT_VCENTER | UI_DT_SINGLELINE | UI_DT_CENTER;
    }
    if (std::wcsstr(value, L"bottom")) {
        style &= ~UI_DT_VCENTER;
        // DrawText honours bottom and vertical centring only for single-line text, so the flag is
        // set along with them.
        style |= UI_DT_BOTTOM | UI_DT_SINGLELINE;
    }
    return style;
}

void CLabelUI::SetAttribute(const wchar_t* name, const wchar_t* value) {
    if (UiStrEqual(name, L"textcolor")) {
        m_textColor = UiParseColor(value);
        Invalidate();
    } else if (UiStrEqual(name, L"disabledtextcolor")) {
        m_disabledTextColor = UiParseColor(value);
        Invalidate();
    } else if (UiStrEqual(name, L"align")) {
        m_textStyle = UiApplyAlign(m_textStyle, value);
        Invalidate();
    } else if (UiStrEqual(name, L"font")) {
        m_font = UiReadInt(value);
        Invalidate();
    } else {
        // Names a class doesn't know go up to its base, so a label also takes the common
        // attributes.
        CControlUI::SetAttribute(name, value);
    }
}

UiSize CLabelUI::EstimateSize(UiSize available) {
    UiSize s = CControlUI::EstimateSize(available);
    // The font's height is the scaled font's; the room around it is scaled too.
    if (s.cy == 0 && m_manager) s.cy = UiSaturate32(int64_t{m_manager->GetFontHeight(m_font)} + m_manager->Scaled(4));
    return s;
}

void CLabelUI::PaintText(UiBitmap& target, const UiRect& paint) {
    if (m_text.empty() || !m_manager || !m_manager->GetTextRenderer()) return;
    const UiWindowSettings& s = m_manager->Settings();
    uint32_t color = m_enabled ? m_textColor : m_disabledTextColor;
    // 0 stands for "not set" and is tested before the top byte is dropped: 0xFF000000 draws black,
    // while plain 0 takes the window's default colour.
    if (color == 0) color = m_enabled ? s.defaultTextColor : s.defaultDisabledTextColor;
    m_manager->DrawText(target, paint, m_rcItem, m_text, color & 0x00FFFFFF, m_font, GetDrawStyle());
}

// ---- CButtonUI ------------------------------------------------------------------------

CButtonUI::CButtonUI() {
    // Replaces the label's default. The one-line flag must be set here because the button's
    // GetDrawStyle does not add it; an "align" with "left" or "right" can clear it again.
    m_textStyle = UI_DT_SINGLELINE | UI_DT_VCENTER | UI_DT_CENTER;
}

void CButtonUI::SetAttribute(const wchar_t* name, const wchar_t* value) {
    CDuiString* image = nullptr;
    if (UiStrEqual(name, L"normalimage")) image = &m_normalImage;
    else if (UiStrEqual(name, L"hotimage")) image = &m_hotImage;
    else if (UiStrEqual(name, L"pushedimage")) image = &m_pushedImage;
    else if (UiStrEqual(name, L"focusedimage")) image = &m_focusedImage;
    else if (UiStrEqual(name, L"disabledimage")) image = &m_disabledImage;
    // One of the image names matched: the text is stored as given, and null empties it.
    if (image) {
        *image = value ? value : L"";
        Invalidate();
    } else {
        CLabelUI::SetAttribute(name, value);
    }
}

const CDuiString& CButtonUI::CurrentImage() const {
    const CDuiString* chosen = &m_normalImage;
    // The first state that applies decides, even if its image is unset. A button both hot and
    // focused, without a hot image, shows the normal image and not the focused one.
    if (!m_enabled) chosen = &m_disabledImage;
    else if (m_state & UISTATE_PUSHED) chosen = &m_pushedImage;
    else if (m_state & UISTATE_HOT) chosen = &m_hotImage;
    else if (m_state & UISTATE_FOCUSED) chosen = &m_focusedImage;
    return chosen->empty() ? m_normalImage : *chosen;
}

void CButtonUI::PaintStatusImage(UiBitmap& target, const UiRect& paint) {
    const CDuiString& image = CurrentImage();
    if (!image.empty()) DrawImage(target, paint, image);
}

void CButtonUI::SetEnabled(bool enabled) {
    // Dropping the capture bit means that a press under way no longer clicks when the mouse is
    // released. The focus bit stays, as focus has its own events.
    if (!enabled) m_state &= ~(UISTATE_HOT | UISTATE_PUSHED | UISTATE_CAPTURED);
    CLabelUI::SetEnabled(enabled);
}

// A press sets both bits. Dragging out clears only the pushed bit and dragging back sets it again,
// so the button follows the mouse until release, and only a release inside clicks.
void CButtonUI::DoEvent(const UiEvent& e) {
    const unsigned before = m_state;
    switch (e.type) {
    case UiEvent::MouseEnter:
        if (m_enabled) m_state |= UISTATE_HOT;
        break;
    case UiEvent::MouseLeave:
        m_state &= ~UISTATE_HOT;
        break;
    case UiEvent::ButtonDown:
    // Windows sends a double click in place of the second press, so it has to count as one or fast
    // clicking would lose every other click.
    case UiEvent::DblClick:
        if (m_enabled && UiPtInRect(m_rcItem, e.x, e.y)) m_state |= UISTATE_PUSHED | UISTATE_CAPTURED;
        break;
    case UiEvent::MouseMove:
        if (m_state & UISTATE_CAPTURED) {
            if (UiPtInRect(m_rcItem, e.x, e.y)) m_state |= UISTATE_PUSHED;
            else m_state &= ~UISTATE_PUSHED;
        }
        break;
    case UiEvent::ButtonUp:
        if (m_state & UISTATE_CAPTURED) {
            const bool inside = UiPtInRect(m_rcItem, e.x, e.y);
            // Both bits are cleared and the repaint requested before the click, since the button
            // may no longer exist afterwards.
            m_state &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
            Invalidate();
            // The click may run a modal box or end the window: touch nothing after it.
            if (inside) Activate();
            return;
        }
        break;
    case UiEvent::KeyDown:
        if (e.key == kVkSpace || e.key == kVkReturn) {
            // Activate checks visibility and enabling itself. The return skips the comparison
            // below, which would read m_state after the click.
            Activate();
            return;
        }
        break;
    case UiEvent::SetFocus:
        m_state |= UISTATE_FOCUSED;
        break;
    case UiEvent::KillFocus:
        m_state &= ~UISTATE_FOCUSED;
        break;
    }
    // Events that change no bit, such as mouse moves inside a pressed button, cause no repaint.
    if (m_state != before) Invalidate();
}

bool CButtonUI::Activate() {
    if (!CControlUI::Activate()) return false;
    // The notification comes last, and nothing after it reads a member. Without a core the result
    // is still true, though no one is notified.
    if (m_manager) m_manager->SendNotify(this, L"click");
    return true;
}

// ---- CActiveXUI / CWebBrowserUI ---------------------------------------------------------

CActiveXUI::CActiveXUI() = default;

void CActiveXUI::SetClsidText(const wchar_t* text) {
    m_clsid = text ? text : L"";
    if (m_clsid.size() > 99) m_clsid.resize(99);  // only the first 99 characters count
}

void CActiveXUI::SetAttribute(const wchar_t* name, const wchar_t* value) {
    if (UiStrEqual(name, L"clsid")) {
        SetClsidText(value);
        // Attribute order matters: the object is created here only if "delaycreate" was turned off
        // earlier and the control is already in a window.
        if (!m_delayCreate && m_manager) CreateControl();
    } else if (UiStrEqual(name, L"delaycreate")) {
        m_delayCreate = UiReadBool(value);
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

void CActiveXUI::SetManager(CUiWindowCore* manager, CControlUI* parent) {
    CControlUI::SetManager(manager, parent);
    // Serves controls that got their class id before joining a window. The base call comes first
    // so that m_manager is set when the object is created.
    if (manager && !m_delayCreate && !m_clsid.empty()) CreateControl();
}

bool CActiveXUI::CreateControl() {
    // One attempt only: an object that cannot be created leaves the control empty.
    if (m_createTried) return m_created;
    // Set before the attempt, so a nested call during creation returns false instead of starting a
    // second one.
    m_createTried = true;
    m_created = DoCreateControl();
    // With no rectangle yet, placing is left to the next SetPos.
    if (m_created && !m_rcItem.IsEmpty()) OnPlaced(m_rcItem);
    return m_created;
}

void CActiveXUI::SetPos(const UiRect& rc) {
    CControlUI::SetPos(rc);
    // A delayed object is created at the first placement. m_rcItem is already set by then, which
    // CreateControl relies on to place it; after a failure later calls do not try again.
    if (!m_createTried && m_delayCreate) {
        CreateControl();  // places the new object itself
        return;
    }
    if (m_created) OnPlaced(m_rcItem);
}

void CActiveXUI::SetVisible(bool visible) {
    CControlUI::SetVisible(visible);
    if (m_created) OnVisibilityChanged(visible);
}

CWebBrowserUI::CWebBrowserUI() {
    // With a class id from the start, the element needs no "clsid" attribute; an attribute can
    // still replace it.
    m_clsid = kWebBrowserClsid;
}

void CWebBrowserUI::SetAttribute(const wchar_t* name, const wchar_t* value) {
    if (UiStrEqual(name, L"homepage")) {
        SetHomePage(value);
    } else if (UiStrEqual(name, L"autonavi")) {
        m_autoNavigation = UiReadBool(value);
    } else {
        CActiveXUI::SetAttribute(name, value);
    }
}

void CWebBrowserUI::SetWebBrowserEventHandler(CWebBrowserEventHandler* handler) {
    // A stored handler can be replaced but not removed. Only the pointer is kept, so the handler
    // must outlive its use here.
    if (handler && handler != m_handler) m_handler = handler;
}
