#include "login/LoginDecisions.h"

#include <algorithm>

#include "client/Brand.h"
#include "client/ClientConfig.h"
#include "skin/core/UiNumbers.h"
#include "skin/core/UiScale.h"
#include "skin/core/UiWindowCore.h"
#include "resources/SkinNames.h"

namespace {

// The login window's buttons: where each sits and which page it opens.
struct LoginButton {
    const wchar_t* name;
    UiRect CMicroClientConfig::*rect;
    const wchar_t* page;  // null: opens no page
};

const LoginButton kLoginButtons[] = {
    {kCtlMinButton, &CMicroClientConfig::miniRect, nullptr},
    {kCtlCloseButton, &CMicroClientConfig::closeRect, nullptr},
    {kCtlOfficialButton, &CMicroClientConfig::officialRect, ORVANTA_URL_OFFICIAL},
    {kCtlForumButton, &CMicroClientConfig::forumRect, ORVANTA_URL_FORUM},
    {kCtlSupportButton, &CMicroClientConfig::supportRect, ORVANTA_URL_SUPPORT},
    {kCtlRechargeButton, &CMicroClientConfig::rechargeRect, ORVANTA_URL_RECHARGE},
};

}  // namespace

PlaceAndSize OverlayPlacement::Place(int32_t left, int32_t top, int32_t right, int32_t bottom, int dpi) {
    if (!m_recorded) {
        m_recorded = true;
        m_left = left;
        m_top = top;
        m_width = UiSaturate32(int64_t{right} - left);
        m_height = UiSaturate32(int64_t{bottom} - top);
        return PlaceAndSize{left, top, m_width, m_height};
    }
    // Later calls: the login window's position plus the recorded offset; the
    // rectangle's right and bottom do not matter. The recorded rectangle is the
    // configuration's, at 100 %: at the login window's scale its edges are scaled,
    // so the overlay covers exactly the panel the artwork has for it.
    const int64_t x0 = UiScaleWide(m_left, dpi), y0 = UiScaleWide(m_top, dpi);
    const int64_t x1 = UiScaleWide(int64_t{m_left} + m_width, dpi), y1 = UiScaleWide(int64_t{m_top} + m_height, dpi);
    return PlaceAndSize{UiSaturate32(x0 + left), UiSaturate32(y0 + top), UiSaturate32(x1 - x0), UiSaturate32(y1 - y0)};
}

PlaceAndSize LoginButtonPlace(const UiRect& rc) {
    return PlaceAndSize{rc.left, rc.top, UiSaturate32(int64_t{rc.right} - rc.left),
                        UiSaturate32(int64_t{rc.bottom} - rc.top)};
}

void PlaceLoginButtons(CUiWindowCore& core, const CMicroClientConfig& config) {
    for (const LoginButton& b : kLoginButtons) {
        CControlUI* control = core.FindControl(b.name);
        if (!control) continue;  // not declared by this layout
        const PlaceAndSize at = LoginButtonPlace(config.*b.rect);
        if (!control->IsFloat()) control->SetFloat(true);
        control->SetFixedXY(UiSize{at.x, at.y});
        control->SetFixedWidth(at.width);  // a negative size keeps the old one
        control->SetFixedHeight(at.height);
    }
}

const wchar_t* LoginButtonPage(const CDuiString& name) {
    for (const LoginButton& b : kLoginButtons)
        if (name == b.name) return b.page;
    return nullptr;
}
