// Where the preview tool reads a skin from: a skin folder (resources/skin) or a
// built skin package (skin.zip). Layouts follow the windows' own rules for the
// package (case-insensitive names, size cap); pictures reach the window core
// through IUiPictureSource.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "skin/core/UiWindowCore.h"
#include "skin/core/ZipPackage.h"

class CSkinSource : public IUiPictureSource {
public:
    // A directory is read file by file; anything else must be a zip package.
    bool Open(const std::string& path, std::string* error);
    bool IsPackage() const { return m_package.IsOpen(); }

    // The whole layout file; false (with a reason) when it is missing, empty,
    // too large or unreadable.
    bool ReadLayout(const std::string& name, std::vector<uint8_t>& out, std::string* error) const;

    // Pictures named with a resource type would come from the executable's
    // resources, which a preview does not have: they draw nothing.
    bool LoadPicture(const CDuiString& name, const CDuiString& resType, std::vector<uint8_t>& bytes) override;

private:
    bool ReadFolderFile(const std::string& name, std::vector<uint8_t>& out, size_t maxSize) const;

    std::string m_folder;
    std::vector<uint8_t> m_packageBytes;  // the open package reads from these
    CZipPackage m_package;
};

// Reads a whole file; false when it cannot be opened or is larger than maxSize.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t maxSize);

// UTF-8 <-> the kit's wide strings (one wchar_t per code point on Linux).
CDuiString Utf8ToWide(const std::string& text);
std::string WideToUtf8(const CDuiString& text);
