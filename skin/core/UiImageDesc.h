// Image descriptions and colour values: what an attribute like
//   file='PlayGameBg.png' corner='10,32,10,10'  or  textcolor="#FF3C3C3C"
// says, read by the kit's stopping rules.
#pragma once

#include <cstdint>

#include "UiTypes.h"

// Reads a colour value: one leading '#' skipped, then hexadecimal into 32 bits
// (optional leading white space and "0x"), stopping at the first non-hex digit.
uint32_t UiParseColor(const wchar_t* text);

// A parsed image description.
struct UiImageDesc {
    CDuiString name;     // picture name (the whole text when no file/res item)
    CDuiString resType;  // restype item; empty = package / file
    UiRect source;       // all zero = whole picture
    UiRect corner;       // nine-grid margins in source pixels
    UiRect dest;         // relative to the control's top-left
    bool hasDest = false;
    uint32_t mask = 0;
    bool hasMask = false;
    uint8_t fade = 255;
    bool hole = false;
    bool xtiled = false;
    bool ytiled = false;
};

// Parses a description by the kit's stopping rules; never fails (a malformed
// item ends the description, and the items before it stand).
UiImageDesc UiParseImageDescription(const wchar_t* text);
