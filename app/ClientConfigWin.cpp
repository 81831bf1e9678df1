/*
 * Loads the configuration embedded in the resource module into the caller's document and the
 * global configuration.
 */
#include <windows.h>

#include "app/ClientConfig.h"
#include "resources/resource.h"
#include "skin/win/PaintManager.h"

void LoadClientConfig(CMarkup& document) {
    HINSTANCE module = CPaintManagerUI::GetResourceDll();
    const unsigned char* bytes = nullptr;
    DWORD size = 0;
    if (HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(IDR_CLIENT_CONFIG), L"xml")) {
        if (HGLOBAL global = LoadResource(module, res)) {
            size = SizeofResource(module, res);
            bytes = static_cast<const unsigned char*>(LockResource(global));
        }
    }
    // A resource that was not found or loaded goes on as null with size 0.
    LoadClientConfigFromBytes(document, bytes, bytes ? size : 0, g_MicroClientConfig);
}
