/*
 * Joins the resource lookup to the parser: bytes and size start as null and zero, which
 * LoadClientConfigFromBytes takes as nothing to parse.
 */
#include <windows.h>

#include "client/ClientConfig.h"
#include "client/ClientContext.h"
#include "resources/resource.h"
#include "skin/win/PaintManager.h"
#include "skin/win/SkinResources.h"
#include "skin/win/ModuleState.h"

void LoadClientConfig(CMarkup& document) {
    const uint8_t* bytes = nullptr;
    DWORD size = 0;
    // A missing resource leaves no bytes: the defaults stay.
    LoadResourceBytes(UiModule().ResourceModule(), L"xml", IDR_CLIENT_CONFIG, &bytes, &size);
    LoadClientConfigFromBytes(document, bytes, size, Client().config);
}
