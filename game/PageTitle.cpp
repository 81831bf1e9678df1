#include "game/PageTitle.h"

bool ApplyPageTitle(const CDuiString& title, IPageTitleTarget& target) {
    if (title.empty() || !target.HasTitleLabel()) return false;
    target.SetTitleLabel(title);
    target.SetWindowTitle(title);
    return true;
}
