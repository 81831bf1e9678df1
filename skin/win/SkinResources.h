// Where skinned windows get their layouts and pictures: the skin package (held in
// one process-wide buffer, opened once and kept until the process ends), the
// executable's resources and loose files beside it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "skin/core/UiTypes.h"
#include "skin/core/UiWindowCore.h"

class CZipPackage;

// Loads resource type "ZIPRES" with this id from the kit's resource module into the
// process-wide buffer (first call only) and opens it. False when the resource is
// missing, unloadable or empty; an existing buffer that does not open is not
// reloaded either.
enum class SkinPackageState { Missing, Open, NotAZip };
SkinPackageState OpenSkinPackage(UINT resourceId);
// The open package, or null.
const CZipPackage* GetSkinPackage();

// A layout by file name: from the open package when there is one, else from the
// resource path. Fails on a missing, empty or oversized (> 4 MiB) file.
bool ReadLayoutFile(const CDuiString& name, std::vector<uint8_t>& bytes);

// Picture bytes for the image registry: restype resources by decimal id, package
// entries, files under the resource path, then the name itself as a path.
class CSkinPictureSource : public IUiPictureSource {
public:
    bool LoadPicture(const CDuiString& name, const CDuiString& resType, std::vector<uint8_t>& bytes) override;
};

// The bytes of resource `type`/`id` in `module`, or false when it is missing,
// cannot be loaded or is empty. The bytes live as long as the module.
bool LoadResourceBytes(HMODULE module, LPCWSTR type, UINT id, const uint8_t** data, DWORD* size);
