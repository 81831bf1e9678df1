#include "client/PageFailure.h"

#include "skin/core/UiNumbers.h"
#include "resources/PlayerText.h"

namespace {

// The browser download's error range and the codes in it that are no failure.
constexpr unsigned long kNetFirst = 0x800C0002ul;
constexpr unsigned long kNetLast = 0x800C00FFul;
constexpr unsigned long kEndedByNewerNavigation = 0x800C0018ul;  // INET_E_TERMINATED_BIND
constexpr unsigned long kExtendedBinding = 0x800C0017ul;         // INET_E_USE_EXTEND_BINDING
// The page came, but no object to show it could be made (Wine without an HTML
// engine reports every page that loads so): the game was reached.
constexpr unsigned long kNoViewer = 0x800C0010ul;  // INET_E_CANNOT_INSTANTIATE_OBJECT

bool IsHttpFailure(long status) {
    return status >= 400 && status <= 599;
}

}  // namespace

bool IsPageFailure(long status) {
    if (IsHttpFailure(status)) return true;
    const unsigned long code = static_cast<unsigned long>(status) & 0xFFFFFFFFul;
    return code >= kNetFirst && code <= kNetLast && code != kEndedByNewerNavigation && code != kExtendedBinding &&
           code != kNoViewer;
}

std::wstring PageFailureReason(long status) {
    if (IsHttpFailure(status)) {
        const std::wstring number = UiDecimal(status);
        if (status >= 500) return kTextCoverServerErrorBefore + number + kTextCoverErrorAfter;
        return kTextCoverPageErrorBefore + number + kTextCoverErrorAfter;
    }
    return kTextCoverNoConnection;
}
