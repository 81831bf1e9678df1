#include "skin/win/SkinResources.h"

#include <cwctype>

#include "skin/core/ZipPackage.h"
#include "skin/win/ModuleState.h"
#include "skin/win/Scoped.h"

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

const CZipPackage* GetSkinPackage() {
    const UiModuleState& module = UiModule();
    return (module.package && module.package->IsOpen()) ? module.package.get() : nullptr;
}

std::string ToAnsi(const CDuiString& name) {
    if (name.empty()) return std::string();
    int n = ::WideCharToMultiByte(CP_ACP, 0, name.c_str(), static_cast<int>(name.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, name.c_str(), static_cast<int>(name.size()), &out[0], n, nullptr, nullptr);
    return out;
}

bool ReadWholeFile(const std::wstring& path, std::vector<uint8_t>& bytes, size_t maxSize) {
    bytes.clear();
    const ScopedHandle f(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.IsValid()) return false;
    LARGE_INTEGER size = {};
    if (!::GetFileSizeEx(f.Get(), &size) || size.QuadPart <= 0 ||
        static_cast<unsigned long long>(size.QuadPart) > maxSize)
        return false;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    if (::ReadFile(f.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) && got == bytes.size())
        return true;
    bytes.clear();
    return false;
}

bool ReadLayoutFile(const CDuiString& name, std::vector<uint8_t>& bytes) {
    if (const CZipPackage* pkg = GetSkinPackage()) return ReadLayoutEntry(*pkg, ToAnsi(name), bytes);
    return ReadWholeFile(UiModule().resourcePath + name, bytes, kMaxLayoutBytes);
}

bool CSkinPictureSource::LoadPicture(const CDuiString& name, const CDuiString& resType, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (!resType.empty()) {
        // Resource pictures are named by their decimal id.
        if (name.empty() || !std::iswdigit(name[0])) return false;
        const uint8_t* data = nullptr;
        DWORD size = 0;
        if (!LoadResourceBytes(UiModule().ResourceModule(), resType.c_str(), static_cast<UINT>(_wtoi(name.c_str())),
                               &data, &size))
            return false;
        bytes.assign(data, data + size);
        return true;
    }
    if (const CZipPackage* pkg = GetSkinPackage()) {
        if (pkg->ReadFile(ToAnsi(name), bytes, kMaxPictureBytes)) return true;
    } else if (ReadWholeFile(UiModule().resourcePath + name, bytes, kMaxPictureBytes)) {
        return true;
    }
    // Last resort: the name as a path of its own.
    return ReadWholeFile(name, bytes, kMaxPictureBytes);
}
