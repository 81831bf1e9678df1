#include "skin/core/UiWindowCore.h"

#include <algorithm>
#include <iterator>

#include "skin/core/UiKeys.h"
#include "skin/core/PhotoDecode.h"
#include "skin/core/UiPainter.h"

// ---- CUiWindowCore -------------------------------------------------------------------

CUiWindowCore::CUiWindowCore() = default;

CUiWindowCore::~CUiWindowCore() {
    // Controls tell us when they go; make them find an empty manager.
    m_hot = m_captured = m_focus = nullptr;
    m_root.reset();
}

void CUiWindowCore::AttachRoot(CControlUI* root) {
    m_hot = m_captured = m_focus = nullptr;
    m_root.reset(root);
    m_names.clear();
    if (root) root->SetManager(this, nullptr);
    NeedUpdate();
}

void CUiWindowCore::RegisterName(CControlUI* control) {
    if (!control || control->GetName().empty()) return;
    m_names.emplace(control->GetName(), control);
}

void CUiWindowCore::ForgetControl(CControlUI* control) {
    if (m_hot == control) m_hot = nullptr;
    if (m_captured == control) m_captured = nullptr;
    if (m_focus == control) m_focus = nullptr;
    UnregisterName(control);
}

void CUiWindowCore::UnregisterName(CControlUI* control) {
    auto range = m_names.equal_range(control->GetName());
    for (auto it = range.first; it != range.second;) {
        if (it->second == control) it = m_names.erase(it);
        else ++it;
    }
}

CControlUI* CUiWindowCore::FindControl(const wchar_t* name) const {
    if (!name) return nullptr;
    auto it = m_names.find(CDuiString(name));
    return it == m_names.end() ? nullptr : it->second;
}

CControlUI* CUiWindowCore::FindControlAt(int x, int y) const {
    return m_root ? m_root->FindControlAt(x, y) : nullptr;
}

void CUiWindowCore::SetClientSize(int width, int height) {
    UiSize s{std::max(0, width), std::max(0, height)};
    if (s == m_clientSize) return;
    m_clientSize = s;
    NeedUpdate();
}

void CUiWindowCore::NeedUpdate() {
    m_updateNeeded = true;
    if (m_changeHook) m_changeHook(m_changeCtx, nullptr);
}

bool CUiWindowCore::LayoutIfNeeded() {
    if (!m_updateNeeded || !m_root) return false;
    m_updateNeeded = false;
    // The root always gets the whole client area, whatever its own size says.
    m_root->SetPos(UiRect{0, 0, m_clientSize.cx, m_clientSize.cy});
    InvalidateAll();
    return true;
}

void CUiWindowCore::Invalidate(const UiRect& rc) {
    UiRect r = UiIntersect(rc, UiRect{0, 0, m_clientSize.cx, m_clientSize.cy});
    if (r.IsEmpty()) return;
    if (m_changeHook) m_changeHook(m_changeCtx, &r);
    if (m_invalid.IsEmpty()) {
        m_invalid = r;
    } else {
        m_invalid.left = std::min(m_invalid.left, r.left);
        m_invalid.top = std::min(m_invalid.top, r.top);
        m_invalid.right = std::max(m_invalid.right, r.right);
        m_invalid.bottom = std::max(m_invalid.bottom, r.bottom);
    }
}

void CUiWindowCore::InvalidateAll() {
    m_invalid = UiRect{0, 0, m_clientSize.cx, m_clientSize.cy};
    if (m_invalid.IsEmpty()) m_invalid = UiRect{};
}

UiRect CUiWindowCore::TakeInvalidRect() {
    UiRect r = m_invalid;
    m_invalid = UiRect{};
    return r;
}

void CUiWindowCore::Paint(UiBitmap& target, const UiRect& paint) {
    LayoutIfNeeded();
    UiRect area = UiIntersect(paint, UiRect{0, 0, target.width, target.height});
    if (area.IsEmpty()) return;
    // Most windows start with a background picture over the whole area: drawn
    // first, it takes the place of the clearing (which would be a second pass
    // over every pixel of the frame). Anything else clears first.
    m_clearTarget = &target;
    m_clearArea = area;
    if (m_root && m_root->IsVisible()) m_root->DoPaint(target, area);
    FinishClear();
}

void CUiWindowCore::FinishClear() {
    if (!m_clearTarget) return;
    UiBitmap& target = *m_clearTarget;
    m_clearTarget = nullptr;
    const UiRect& a = m_clearArea;
    if (a.left == 0 && a.right == target.width) {
        std::fill(target.Row(a.top), target.Row(a.top) + static_cast<size_t>(a.Height()) * static_cast<size_t>(a.right),
                  0u);
        return;
    }
    for (int y = a.top; y < a.bottom; ++y) std::fill(target.Row(y) + a.left, target.Row(y) + a.right, 0u);
}

void CUiWindowCore::SetDpi(int dpi) {
    if (dpi <= 0 || dpi == m_settings.dpi) return;
    m_settings.dpi = dpi;
    m_images.clear();
    m_descriptions.clear();
    NeedUpdate();
    InvalidateAll();
}

bool CUiWindowCore::AddImage(const CDuiString& name, UiBitmap bitmap, bool hasAlpha) {
    if (bitmap.IsEmpty() || name.empty()) return false;
    if (m_images.count(name)) return false;  // the first registration stays
    auto img = std::make_unique<UiPreparedImage>();
    img->bitmap = std::move(bitmap);
    img->hasAlpha = hasAlpha;
    UiFindRowRuns(img->bitmap, img->runs);
    m_images.emplace(name, std::move(img));
    return true;
}

const UiPreparedImage* CUiWindowCore::GetImage(const CDuiString& name, const CDuiString& resType, bool hasMask,
                                               uint32_t mask) {
    auto it = m_images.find(name);
    if (it != m_images.end()) return it->second.get();
    if (!m_pictures || name.empty()) return nullptr;
    auto img = std::make_unique<UiPreparedImage>();
    if (!PreparePicture(name, resType, hasMask, mask, *img)) return nullptr;
    img->resType = resType;
    img->mask = mask;
    return m_images.emplace(name, std::move(img)).first->second.get();
}

namespace {

// The variants a picture may have beside it for larger scales, each with the scale
// it is drawn for; the nearest at or above the window's scale is taken.
struct PictureVariant {
    const wchar_t* suffix;
    int dpi;
};
constexpr PictureVariant kVariants[] = {{L"@1.5x", 144}, {L"@2x", 192}};

}  // namespace

namespace {

// A variant's pixels as they are drawn, prepared: a PNG or BMP of the variant's own
// name, or a photograph (a JPEG of that name, with a grey PNG of its alpha beside it
// unless it is opaque).
bool PrepareVariant(IUiPictureSource& pictures, const CDuiString& name, const wchar_t* suffix, bool hasMask,
                    uint32_t mask, bool alphaBackground, UiPreparedImage& out) {
    std::vector<uint8_t> bytes;
    if (pictures.LoadPicture(UiPictureVariantName(name, suffix), L"", bytes) && !bytes.empty())
        return UiPrepareImage(bytes.data(), bytes.size(), hasMask, mask, alphaBackground, out);
    if (!pictures.LoadPicture(UiPictureVariantName(name, suffix, L".jpg"), L"", bytes) || bytes.empty()) return false;
    std::vector<uint8_t> alpha;
    const bool hasAlpha =
        pictures.LoadPicture(UiPictureVariantName(name, CDuiString(suffix) + L"-alpha", L".png"), L"", alpha) &&
        !alpha.empty();
    int w = 0, h = 0;
    uint8_t* rgba =
        UiDecodePhotoWithAlpha(bytes.data(), bytes.size(), hasAlpha ? alpha.data() : nullptr, alpha.size(), w, h);
    if (!rgba) return false;
    UiPrepareDecodedPixels(rgba, w, h, hasMask, mask, alphaBackground, out);
    return true;
}

}  // namespace

bool CUiWindowCore::PreparePicture(const CDuiString& name, const CDuiString& resType, bool hasMask, uint32_t mask,
                                   UiPreparedImage& out) {
    const int dpi = m_settings.dpi;
    const bool alphaBackground = m_settings.alphaBackground;
    std::vector<uint8_t> bytes;
    // At 100 % the picture itself, as it is.
    if (dpi == kUiBaseDpi) {
        return m_pictures->LoadPicture(name, resType, bytes) && !bytes.empty() &&
               UiPrepareImage(bytes.data(), bytes.size(), hasMask, mask, alphaBackground, out);
    }
    // Larger: the variant drawn for the nearest scale at or above this one (else
    // the largest there is, else the picture itself), brought to the exact size the
    // picture has at this scale.
    UiPreparedImage drawn;
    int drawnFor = kUiBaseDpi;
    const auto tryVariant = [&](const PictureVariant& v) {
        if (!resType.empty() || !PrepareVariant(*m_pictures, name, v.suffix, hasMask, mask, alphaBackground, drawn))
            return false;
        drawnFor = v.dpi;
        return true;
    };
    bool found = false;
    for (const PictureVariant& v : kVariants) {
        if (!found && v.dpi >= dpi) found = tryVariant(v);
    }
    for (auto v = std::rbegin(kVariants); !found && v != std::rend(kVariants); ++v) {
        if (v->dpi < dpi) found = tryVariant(*v);
    }
    if (!found && (!m_pictures->LoadPicture(name, resType, bytes) || bytes.empty() ||
                   !UiPrepareImage(bytes.data(), bytes.size(), hasMask, mask, alphaBackground, drawn)))
        return false;
    // Its size at 100 %, and so at this scale.
    const auto at100 = [&](int32_t v) {
        return static_cast<int32_t>((int64_t{v} * kUiBaseDpi + drawnFor / 2) / drawnFor);
    };
    const int32_t w = UiScale(at100(drawn.bitmap.width), dpi);
    const int32_t h = UiScale(at100(drawn.bitmap.height), dpi);
    out.hasAlpha = drawn.hasAlpha;
    out.mask = drawn.mask;
    if (w == drawn.bitmap.width && h == drawn.bitmap.height) {
        out.bitmap = std::move(drawn.bitmap);
        out.runs = std::move(drawn.runs);
        return true;
    }
    UiResampleArea(drawn.bitmap, w, h, out.bitmap);
    if (out.bitmap.IsEmpty()) return false;
    UiFindRowRuns(out.bitmap, out.runs);
    return true;
}

const UiImageDesc& CUiWindowCore::ParsedDescription(const CDuiString& description) {
    auto it = m_descriptions.find(description);
    if (it != m_descriptions.end()) return it->second;
    // A window has a few dozen descriptions; one that keeps making new ones (text
    // built at run time) just starts the cache again rather than growing it.
    if (m_descriptions.size() >= 256) m_descriptions.clear();
    // Kept at the window's scale: the rectangles of the picture (which is prepared at
    // that scale too) and of the control.
    UiImageDesc desc = UiParseImageDescription(description.c_str());
    const int dpi = m_settings.dpi;
    if (dpi != kUiBaseDpi) {
        desc.source = UiScaleRect(desc.source, dpi);
        desc.dest = UiScaleRect(desc.dest, dpi);
        desc.corner = UiScaleRect(desc.corner, dpi);  // four insets, each a length
    }
    return m_descriptions.emplace(description, std::move(desc)).first->second;
}

bool CUiWindowCore::DrawImage(UiBitmap& target, const UiRect& control, const UiRect& paint,
                              const CDuiString& description) {
    const UiImageDesc& desc = ParsedDescription(description);
    if (desc.name.empty()) return false;
    const UiPreparedImage* img = GetImage(desc.name, desc.resType, desc.hasMask, desc.mask);
    if (!img) return false;
    if (m_clearTarget == &target) {
        // The first drawing of a paint: a picture over all of the area needs no clearing.
        if (paint == m_clearArea && UiCoverImage(target, control, paint, *img, desc)) {
            m_clearTarget = nullptr;
            return true;
        }
        FinishClear();
    }
    UiDrawImage(target, control, paint, *img, desc);
    return true;
}

void CUiWindowCore::DrawText(UiBitmap& target, const UiRect& clip, const UiRect& rc, const CDuiString& text,
                             uint32_t rgb, int fontIndex, unsigned style) {
    if (!m_text) return;
    if (m_clearTarget == &target) FinishClear();
    m_text->DrawText(target, clip, rc, text, rgb, fontIndex, style);
}

int CUiWindowCore::GetFontHeight(int fontIndex) const {
    if (m_text) return m_text->GetFontHeight(fontIndex);
    const auto& fonts = m_settings.fonts;
    if (fontIndex < 0 || fontIndex >= static_cast<int>(fonts.size())) fontIndex = m_settings.defaultFont;
    if (fontIndex >= 0 && fontIndex < static_cast<int>(fonts.size())) return fonts[static_cast<size_t>(fontIndex)].size;
    return 12;
}

void CUiWindowCore::SendNotify(CControlUI* sender, const wchar_t* type) {
    if (m_notify) m_notify->Notify(sender, type);
}

void CUiWindowCore::OnMouseMove(int x, int y) {
    CControlUI* now = FindControlAt(x, y);
    if (now != m_hot) {
        CControlUI* old = m_hot;
        m_hot = now;
        if (old) old->DoEvent(UiEvent{UiEvent::MouseLeave, x, y, 0});
        if (now) now->DoEvent(UiEvent{UiEvent::MouseEnter, x, y, 0});
    }
    // While a button holds the capture it follows the pointer wherever it is.
    CControlUI* target = m_captured ? m_captured : m_hot;
    if (target) target->DoEvent(UiEvent{UiEvent::MouseMove, x, y, 0});
}

void CUiWindowCore::OnMouseLeave() {
    if (m_captured) return;
    CControlUI* old = m_hot;
    m_hot = nullptr;
    if (old) old->DoEvent(UiEvent{UiEvent::MouseLeave, 0, 0, 0});
}

void CUiWindowCore::OnButtonDown(int x, int y, bool doubleClick) {
    CControlUI* target = FindControlAt(x, y);
    if (!target || !target->IsEnabled()) return;
    target->DoEvent(UiEvent{doubleClick ? UiEvent::DblClick : UiEvent::ButtonDown, x, y, 0});
    if (target->IsButton() && (static_cast<CButtonUI*>(target)->GetButtonState() & UISTATE_CAPTURED))
        m_captured = target;
}

void CUiWindowCore::OnButtonUp(int x, int y) {
    CControlUI* target = m_captured;
    m_captured = nullptr;
    if (target) target->DoEvent(UiEvent{UiEvent::ButtonUp, x, y, 0});
}

void CUiWindowCore::OnCaptureLost() {
    CControlUI* target = m_captured;
    m_captured = nullptr;
    // A release far outside: the button lets go without clicking.
    if (target) target->DoEvent(UiEvent{UiEvent::ButtonUp, INT32_MIN / 2, INT32_MIN / 2, 0});
}

bool CUiWindowCore::OnKeyDown(unsigned key) {
    if (!m_focus || !m_focus->IsVisible() || !m_focus->IsEnabled()) return false;
    // Only the keys that press a button are taken; the rest go on to the window.
    if (key != kVkSpace && key != kVkReturn) return false;
    m_focus->DoEvent(UiEvent{UiEvent::KeyDown, 0, 0, key});
    return true;
}

void CUiWindowCore::SetFocus(CControlUI* control) {
    if (control == m_focus) return;
    CControlUI* old = m_focus;
    m_focus = control;
    if (old) old->DoEvent(UiEvent{UiEvent::KillFocus, 0, 0, 0});
    if (control) control->DoEvent(UiEvent{UiEvent::SetFocus, 0, 0, 0});
}

void CUiWindowCore::MoveFocus(bool forward) {
    if (!m_root) return;
    std::vector<CControlUI*> buttons;
    m_root->ForEach(
        [](CControlUI* c, void* ctx) {
            if (c->IsButton()) static_cast<std::vector<CControlUI*>*>(ctx)->push_back(c);
        },
        &buttons);
    // Only buttons that can be seen and used take the focus; a hidden parent hides them too.
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                                 [](CControlUI* c) {
                                     for (CControlUI* p = c; p; p = p->GetParent())
                                         if (!p->IsVisible()) return true;
                                     return !c->IsEnabled() || c->GetPos().IsEmpty();
                                 }),
                  buttons.end());
    if (buttons.empty()) return;
    auto it = std::find(buttons.begin(), buttons.end(), m_focus);
    size_t i;
    if (it == buttons.end()) i = forward ? 0 : buttons.size() - 1;
    else if (forward) i = (static_cast<size_t>(it - buttons.begin()) + 1) % buttons.size();
    else i = (static_cast<size_t>(it - buttons.begin()) + buttons.size() - 1) % buttons.size();
    SetFocus(buttons[i]);
}
