#include "UiImageDesc.h"

#include "UiChars.h"
#include "UiNumbers.h"

namespace {

int HexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return static_cast<int>(c - L'0');
    if (c >= L'a' && c <= L'f') return static_cast<int>(c - L'a') + 10;
    if (c >= L'A' && c <= L'F') return static_cast<int>(c - L'A') + 10;
    return -1;
}

void ApplyItem(UiImageDesc& desc, const CDuiString& key, const CDuiString& value) {
    const wchar_t* v = value.c_str();
    if (key == L"file" || key == L"res") {
        desc.name = value;
    } else if (key == L"restype") {
        desc.resType = value;
    } else if (key == L"source") {
        desc.source = UiReadRect(v);
    } else if (key == L"corner") {
        desc.corner = UiReadRect(v);
    } else if (key == L"dest") {
        desc.dest = UiReadRect(v);
        desc.hasDest = true;
    } else if (key == L"mask") {
        desc.mask = UiParseColor(v);
        desc.hasMask = true;
    } else if (key == L"fade") {
        const int32_t f = UiReadInt(v);
        desc.fade = static_cast<uint8_t>(f < 0 ? 0 : (f > 255 ? 255 : f));
    } else if (key == L"hole") {
        desc.hole = UiReadBool(v);
    } else if (key == L"xtiled") {
        desc.xtiled = UiReadBool(v);
    } else if (key == L"ytiled") {
        desc.ytiled = UiReadBool(v);
    }
    // Any other key is someone else's business: ignored.
}

}  // namespace

uint32_t UiParseColor(const wchar_t* text) {
    if (!text) return 0;
    const wchar_t* p = text;
    if (*p == L'#') ++p;
    while (UiIsCSpace(*p)) ++p;
    if (p[0] == L'0' && (p[1] == L'x' || p[1] == L'X') && HexValue(p[2]) >= 0) p += 2;
    uint32_t value = 0;
    bool saturated = false;
    for (int digit; (digit = HexValue(*p)) >= 0; ++p) {
        // Like the C library's unsigned reading on a 32-bit ULONG: too many digits
        // give the largest value rather than wrapping round.
        if (value > 0x0FFFFFFFu) saturated = true;
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return saturated ? 0xFFFFFFFFu : value;
}

UiImageDesc UiParseImageDescription(const wchar_t* text) {
    UiImageDesc desc;
    if (!text) return desc;
    desc.name = text;  // a bare name, unless a file or res item says otherwise

    const wchar_t* p = text;
    CDuiString key;
    CDuiString value;
    while (*p != L'\0') {
        while (UiIsMarkupSpace(*p)) ++p;
        const wchar_t* keyStart = p;
        while (*p != L'\0' && *p != L'=' && !UiIsMarkupSpace(*p)) ++p;
        key.assign(keyStart, p);
        while (UiIsMarkupSpace(*p)) ++p;
        if (*p != L'=') break;
        ++p;
        while (UiIsMarkupSpace(*p)) ++p;
        if (*p != L'\'') break;
        ++p;
        const wchar_t* valueStart = p;
        while (*p != L'\0' && *p != L'\'') ++p;
        if (*p != L'\'') break;  // unterminated value: the item does not count
        value.assign(valueStart, p);
        ++p;
        if (!value.empty()) ApplyItem(desc, key, value);
        // Items are separated by a space; anything else ends the description.
        if (*p != L' ') break;
        ++p;
    }
    return desc;
}
