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

BITMAPINFO Dib32Info(int width, int height) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;  // negative: rows top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

SkinPackageState OpenSkinPackage(UINT resourceId) {
    if (!g_packageBuffer) {
        const uint8_t* bytes = nullptr;
        DWORD size = 0;
        if (!LoadResourceBytes(CPaintManagerUI::GetResourceDll(), L"ZIPRES", resourceId, &bytes, &size))
            return SkinPackageState::Missing;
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
        const uint8_t* data = nullptr;
        DWORD size = 0;
        if (!LoadResourceBytes(CPaintManagerUI::GetResourceDll(), resType.c_str(), static_cast<UINT>(_wtoi(name.c_str())),
                               &data, &size))
            return false;
        bytes.assign(data, data + size);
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
