/*
 * Finds the bytes of layouts and pictures in module resources, the skin package or loose files.
 * OpenSkinPackage fills a buffer in the shared module state and opens the package on it; until
 * that succeeds, GetSkinPackage answers null and the readers use the resource path. An open
 * package replaces that path.
 */
#include "skin/win/SkinResources.h"

#include <cwctype>

#include "skin/core/ZipPackage.h"
#include "skin/win/ModuleState.h"
#include "skin/win/WinUtil.h"

// Each step runs only if the one it depends on succeeded, and on failure both outputs are left
// untouched.
bool LoadResourceBytes(HMODULE module, LPCWSTR type, UINT id, const uint8_t** data, DWORD* size) {
    HRSRC res = ::FindResourceW(module, MAKEINTRESOURCEW(id), type);
    HGLOBAL global = res ? ::LoadResource(module, res) : nullptr;
    const void* bytes = global ? ::LockResource(global) : nullptr;
    const DWORD n = res ? ::SizeofResource(module, res) : 0;
    if (!bytes || n == 0) return false;
    *data = static_cast<const uint8_t*>(bytes);
    *size = n;
    return true;
}

// Once the buffer is filled, later calls ignore resourceId and work on the same bytes.
SkinPackageState OpenSkinPackage(UINT resourceId) {
    UiModuleState& module = UiModule();
    if (!module.packageBytes) {
        const uint8_t* bytes = nullptr;
        DWORD size = 0;
        if (!LoadResourceBytes(module.ResourceModule(), L"ZIPRES", resourceId, &bytes, &size))
            return SkinPackageState::Missing;
        module.packageBytes = std::make_unique<std::vector<uint8_t>>(bytes, bytes + size);
        module.package = std::make_unique<CZipPackage>();
    }
    const std::vector<uint8_t>& bytes = *module.packageBytes;
    if (module.package->IsOpenOn(bytes.data())) return SkinPackageState::Open;
    return module.package->Open(bytes.data(), bytes.size()) ? SkinPackageState::Open : SkinPackageState::NotAZip;
}

// The package object exists even after a failed Open, so its presence alone does not mean it can
// be read.
const CZipPackage* GetSkinPackage() {
    const UiModuleState& module = UiModule();
    return (module.package && module.package->IsOpen()) ? module.package.get() : nullptr;
}

namespace {

// A loose skin file: an empty one is as good as none.
bool ReadSkinFile(const std::wstring& path, std::vector<uint8_t>& bytes, size_t maxSize) {
    return UiReadWholeFile(path, bytes, maxSize) && !bytes.empty();
}

// Package entries are named in the ANSI code page.
std::string PackageName(const CDuiString& name) {
    return UiNarrowText(name, CP_ACP);
}

}  // namespace

bool ReadLayoutFile(const CDuiString& name, std::vector<uint8_t>& bytes) {
    // No fallback here: a layout the open package cannot deliver fails even if a loose file has
    // that name.
    if (const CZipPackage* pkg = GetSkinPackage()) return ReadLayoutEntry(*pkg, PackageName(name), bytes);
    return ReadSkinFile(UiModule().resourcePath + name, bytes, kMaxLayoutBytes);
}

bool CSkinPictureSource::LoadPicture(const CDuiString& name, const CDuiString& resType, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (!resType.empty()) {
        // Resource pictures are named by their decimal id.
        if (name.empty() || !std::iswdigit(name[0])) return false;
        const uint8_t* data = nullptr;
        DWORD size = 0;
        // _wtoi stops at the first non-digit, so "12.png" asks for id 12.
        if (!LoadResourceBytes(UiModule().ResourceModule(), resType.c_str(), static_cast<UINT>(_wtoi(name.c_str())),
                               &data, &size))
            return false;
        bytes.assign(data, data + size);
        return true;
    }
    // A miss in the open package skips the resource path and goes straight to the last resort.
    if (const CZipPackage* pkg = GetSkinPackage()) {
        if (pkg->ReadFile(PackageName(name), bytes, kMaxPictureBytes)) return true;
    } else if (ReadSkinFile(UiModule().resourcePath + name, bytes, kMaxPictureBytes)) {
        return true;
    }
    // Last resort: the name as a path of its own.
    return ReadSkinFile(name, bytes, kMaxPictureBytes);
}
