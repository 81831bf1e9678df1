/*
 * Turns a configuration document into fields of the record. LoadClientConfigFromBytes parses the
 * bytes, ApplyClientConfig walks the root's children and hands name and value to SetValue, which
 * finds the field through tables of member pointers. A setting the document does not name keeps
 * the value it had, and of two settings with the same name the later one wins.
 */
#include "client/ClientConfig.h"

#include <cwchar>

#include "skin/core/UiNumbers.h"

void ParseRect(const wchar_t* text, UiRect& rect) {
    rect = UiReadRect(text);
}

// Keys are compared with their letter case: "closeRect" finds its field, "CloseRect" changes
// nothing. A new rectangle or text setting needs a field and a row in the matching table; without
// the row its value is dropped silently. loginFrameSize is a UiSize and has a branch of its own.
void CMicroClientConfig::SetValue(const wchar_t* key, const wchar_t* value) {
    struct RectKey {
        const wchar_t* name;
        UiRect CMicroClientConfig::*field;
    };
    static const RectKey kRects[] = {
        {L"loginWebRect", &CMicroClientConfig::loginWebRect}, {L"officialRect", &CMicroClientConfig::officialRect},
        {L"forumRect", &CMicroClientConfig::forumRect},       {L"supportRect", &CMicroClientConfig::supportRect},
        {L"rechargeRect", &CMicroClientConfig::rechargeRect}, {L"closeRect", &CMicroClientConfig::closeRect},
        {L"miniRect", &CMicroClientConfig::miniRect},
    };
    struct TextKey {
        const wchar_t* name;
        CDuiString CMicroClientConfig::*field;
    };
    static const TextKey kTexts[] = {
        {L"loginURL", &CMicroClientConfig::loginURL},
        {L"playGamekeyWord", &CMicroClientConfig::playGamekeyWord},
        {L"clientName", &CMicroClientConfig::clientName},
        {L"gameHosts", &CMicroClientConfig::gameHosts},
        {L"crashReportURL", &CMicroClientConfig::crashReportURL},
        {L"bossKey", &CMicroClientConfig::bossKey},
    };
    if (!key || !value) return;
    for (const RectKey& k : kRects) {
        if (std::wcscmp(key, k.name) == 0) {
            ParseRect(value, this->*k.field);
            return;
        }
    }
    if (std::wcscmp(key, L"loginFrameSize") == 0) {
        loginFrameSize = UiReadSize(value);
        return;
    }
    for (const TextKey& k : kTexts) {
        if (std::wcscmp(key, k.name) == 0) {
            this->*k.field = value;
            return;
        }
    }
}

void ApplyClientConfig(const CMarkup& document, CMicroClientConfig& config) {
    if (!document.IsValid()) return;
    for (CMarkupNode node = document.GetRoot().GetChild(); node.IsValid(); node = node.GetSibling()) {
        // Only the first attribute counts: a later "value" does not make a setting.
        if (std::wcscmp(node.GetAttributeName(0), L"value") == 0) {
            config.SetValue(node.GetName(), node.GetAttributeValue(0));
        }
    }
}

void LoadClientConfigFromBytes(CMarkup& document, const unsigned char* data, size_t size, CMicroClientConfig& config) {
    // With no bytes the parse is skipped, and whatever the document already holds is applied.
    if (data && size > 0) {
        document.LoadFromMem(data, size, CMarkup::XMLFILE_ENCODING_UTF8);
    }
    ApplyClientConfig(document, config);
}
