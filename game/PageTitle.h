// Where the game page's title goes: the title strip's label and the window text
// (task bar, Alt+Tab).
#pragma once

#include "skin/core/UiTypes.h"

// Where a page title goes: the title label and the window text.
class IPageTitleTarget {
public:
    virtual ~IPageTitleTarget() = default;
    virtual bool HasTitleLabel() const = 0;
    virtual void SetTitleLabel(const CDuiString& title) = 0;
    virtual void SetWindowTitle(const CDuiString& title) = 0;
};

// An empty title changes nothing; without a title label neither is changed.
// True when the title was shown.
bool ApplyPageTitle(const CDuiString& title, IPageTitleTarget& target);
