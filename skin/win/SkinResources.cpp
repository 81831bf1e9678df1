#include "skin/win/SkinResources.h"

#include <cwctype>

#include "skin/core/ZipPackage.h"
#include "skin/win/PaintManager.h"

namespace {

// The package buffer lives until the process ends: the open package reads its
// entries straight from it, and every window shares it.
std::vector<uint8_t>* g_packageBuffer = nullptr;
CZipPackage* g_package = nullptr;

}  // namespace

SkinPackageState OpenSkinPackage(UINT resourceId) {
    if (!g_packageBuffer) {
        HINSTANCE module = CPaintManagerUI::GetResourceDll();
        HRSRC res = ::FindResourceW(module, MAKEINTRESOURCEW(resourceId), L"ZIPRES");
        if (!res) return SkinPackageState::Missing;
        HGLOBAL global = ::LoadResource(module, res);
        DWORD size = ::SizeofResource(module, res);
        const void* data = global ? ::LockResource(global) : nullptr;
        if (!data || size == 0) return SkinPackageState::Missing;
        const auto* bytes = static_cast<const uint8_t*>(data);
        g_packageBuffer = new std::vector<uint8_t>(bytes, bytes + size);
        g_package = new CZipPackage();
    }
    if (g_package->IsOpenOn(g_packageBuffer->data())) return SkinPackageState::Open;
    return g_package->Open(g_packageBuffer->data(), g_packageBuffer->size()) ? SkinPackageState::Open
                                                                           : SkinPackageState::NotAZip;
}

const CZipPackage* GetSkinPackage() {
    return (g_package && g_package->IsOpen()) ? g_package : nullptr;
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
    HANDLE f = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size = {};
    bool ok = ::GetFileSizeEx(f, &size) && size.QuadPart > 0 && static_cast<unsigned long long>(size.QuadPart) <= maxSize;
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        ok = ::ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) && got == bytes.size();
    }
    ::CloseHandle(f);
    if (!ok) bytes.clear();
    return ok;
}

bool ReadLayoutFile(const CDuiString& name, std::vector<uint8_t>& bytes) {
    if (const CZipPackage* pkg = GetSkinPackage()) return ReadLayoutEntry(*pkg, ToAnsi(name), bytes);
    return ReadWholeFile(CPaintManagerUI::GetResourcePath() + name, bytes, kMaxLayoutBytes);
}

bool CSkinPictureSource::LoadPicture(const CDuiString& name, const CDuiString& resType, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (!resType.empty()) {
        // Resource pictures are named by their decimal id.
        if (name.empty() || !std::iswdigit(name[0])) return false;
        HINSTANCE module = CPaintManagerUI::GetResourceDll();
        HRSRC res = ::FindResourceW(module, MAKEINTRESOURCEW(_wtoi(name.c_str())), resType.c_str());
        HGLOBAL global = res ? ::LoadResource(module, res) : nullptr;
        const void* data = global ? ::LockResource(global) : nullptr;
        DWORD size = res ? ::SizeofResource(module, res) : 0;
        if (!data || size == 0) return false;
        bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        return true;
    }
    if (const CZipPackage* pkg = GetSkinPackage()) {
        if (pkg->ReadFile(ToAnsi(name), bytes, kMaxPictureBytes)) return true;
    } else if (ReadWholeFile(CPaintManagerUI::GetResourcePath() + name, bytes, kMaxPictureBytes)) {
        return true;
    }
    // Last resort: the name as a path of its own.
    return ReadWholeFile(name, bytes, kMaxPictureBytes);
}
