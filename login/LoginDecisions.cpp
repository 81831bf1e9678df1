#include "login/LoginDecisions.h"

bool IsGameNavigation(const std::wstring& url, const std::wstring& keyword) {
    return url.find(keyword) != std::wstring::npos;
}

std::wstring TrimToHttp(const std::wstring& url) {
    size_t at = url.find(L"http://");
    if (at == std::wstring::npos || at == 0) return url;
    return url.substr(at);
}

UiRect OverlayPlacement::Place(int left, int top, int right, int bottom) {
    if (!m_recorded) {
        m_recorded = true;
        m_left = left;
        m_top = top;
        m_width = right - left;
        m_height = bottom - top;
        return UiRect{left, top, right, bottom};
    }
    // Later calls: the login window's position plus the recorded offset; the
    // rectangle's right and bottom do not matter.
    return UiRect{m_left + left, m_top + top, m_left + left + m_width, m_top + top + m_height};
}
