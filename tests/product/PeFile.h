// A small reader for Windows executables, enough to check what the product build
// ships: machine, subsystem, how it may be loaded, imported DLLs and resources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PeResource {
    std::u16string typeName;  // empty when the type is an integer id
    uint32_t typeId = 0;
    std::u16string name;      // empty when the name is an integer id
    uint32_t id = 0;
    uint32_t language = 0;
    std::vector<uint8_t> data;
};

struct PeFile {
    uint16_t machine = 0;
    uint16_t optionalMagic = 0;
    uint16_t subsystem = 0;
    uint16_t characteristics = 0;     // the file header's (IMAGE_FILE_*)
    uint16_t dllCharacteristics = 0;  // the optional header's (IMAGE_DLLCHARACTERISTICS_*)
    uint32_t relocationsSize = 0;     // bytes of base relocations (data directory 5)
    std::vector<std::string> importedDlls;
    std::vector<PeResource> resources;

    // Parses the image; false (with `error` set) for anything that is not a sane PE file.
    bool Load(const std::vector<uint8_t>& bytes, std::string* error);
};

std::string Lower(std::string s);
