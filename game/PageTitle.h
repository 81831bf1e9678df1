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

// The longest title shown, in UTF-16 code units.
constexpr size_t kPageTitleMax = 256;

// What of a page's title may be shown: control characters (C0, DEL, C1) and the
// direction overrides and isolates (U+202A..U+202E, U+2066..U+2069), with which a
// page could make the task bar read otherwise, are removed; the rest is cut to
// kPageTitleMax code units, never between the two halves of a surrogate pair.
CDuiString CleanPageTitle(const CDuiString& title);

// Shows the cleaned title. A title that is empty (or nothing but what cleaning
// removes) changes nothing; without a title label neither is changed. True when
// the title was shown.
bool ApplyPageTitle(const CDuiString& title, IPageTitleTarget& target);
