// The client's configuration record, filled once at start-up from the embedded
// configuration document and read by the windows afterwards through Client().config
// (client/ClientContext.h).
#pragma once

#include "skin/core/Markup.h"
#include "skin/core/UiTypes.h"

struct CMicroClientConfig {
    CDuiString loginURL;         // home page of the login overlay
    CDuiString playGamekeyWord;  // text in a navigation address that starts the game stage
    CDuiString clientName;       // game title: mutex name, login window text, tray tooltip
    // Hosts a hand-off may go to, comma-separated; ".name" is that domain and every
    // host below it. Empty: any http or https address.
    CDuiString gameHosts;
    // Where the player may send a crash report after a yes; empty: never asked.
    CDuiString crashReportURL;
    // The boss key's combination ("Alt+Q"): hides and silences the whole client.
    // Empty, or anything ParseHotKey does not read: no boss key.
    CDuiString bossKey;
    UiRect officialRect;
    UiRect forumRect;
    UiRect supportRect;
    UiRect rechargeRect;
    UiRect closeRect;
    UiRect miniRect;
    UiRect loginWebRect;
    UiSize loginFrameSize;

    // Stores `value` into the field whose key is exactly `key`; other keys do nothing.
    void SetValue(const wchar_t* key, const wchar_t* value);
};

// Reads "left,top,right,bottom" (any single separator character) into `rect`.
void ParseRect(const wchar_t* text, UiRect& rect);

// Walks a parsed configuration document into `config`: each direct child of the
// root whose first attribute is named exactly "value" is one setting. An empty
// document changes nothing.
void ApplyClientConfig(const CMarkup& document, CMicroClientConfig& config);

// Parses configuration bytes (UTF-8, with or without BOM) into `document` and
// applies them; a document that does not parse is emptied and changes nothing.
void LoadClientConfigFromBytes(CMarkup& document, const unsigned char* data, size_t size, CMicroClientConfig& config);

// Start-up's loader: reads resource xml/104 of the kit's resource module into
// `document` and fills the configuration of the context in force (Client().config).
// Windows only.
void LoadClientConfig(CMarkup& document);
