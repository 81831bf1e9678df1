/*
 * Parses a Windows executable's headers, imports and resources straight from the file's bytes.
 * Load checks the signatures first, then reads the section table, because the import and resource
 * tables hold addresses in the loaded image that must be turned into file offsets. Integer reads
 * past the end give zero, so damaged tables tend to yield empty values.
 */
#include "PeFile.h"

#include <cctype>
#include <cstring>

namespace {

struct Section {
    uint32_t va, vsize, raw, rawSize;
};

class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& b) : bytes_(b) {}
    // Compares by subtraction, so a huge offset cannot wrap round: in 100 bytes, 4 at offset 98
    // fail because only 2 remain.
    bool Has(uint64_t off, uint64_t n) const { return off <= bytes_.size() && n <= bytes_.size() - off; }
    uint16_t U16(uint64_t off) const { return Has(off, 2) ? uint16_t(bytes_[off] | bytes_[off + 1] << 8) : 0; }
    uint32_t U32(uint64_t off) const {
        return Has(off, 4) ? uint32_t(bytes_[off]) | uint32_t(bytes_[off + 1]) << 8 |
                                 uint32_t(bytes_[off + 2]) << 16 | uint32_t(bytes_[off + 3]) << 24
                           : 0;
    }
    const std::vector<uint8_t>& bytes_;
};

}  // namespace

std::string Lower(std::string s) {
    // tolower is undefined for negative char values, hence the cast to unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Fields are filled as they are read, so a false return can leave some set. The two lists are
// appended to, so start from a fresh PeFile.
bool PeFile::Load(const std::vector<uint8_t>& bytes, std::string* error) {
    Reader r(bytes);
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (!r.Has(0, 64) || bytes[0] != 'M' || bytes[1] != 'Z') return fail("no MZ header");
    uint32_t pe = r.U32(0x3C);
    if (!r.Has(pe, 24) || std::memcmp(&bytes[pe], "PE\0\0", 4) != 0) return fail("no PE signature");
    machine = r.U16(pe + 4);
    uint16_t sectionCount = r.U16(pe + 6);
    uint16_t optSize = r.U16(pe + 20);
    characteristics = r.U16(pe + 22);
    uint64_t opt = pe + 24;
    optionalMagic = r.U16(opt);
    if (optionalMagic != 0x10B && optionalMagic != 0x20B) return fail("unknown optional header");
    subsystem = r.U16(opt + 68);
    dllCharacteristics = r.U16(opt + 70);
    const bool pe32 = optionalMagic == 0x10B;
    // The 64-bit header has wider address and size fields before this point, which moves the count
    // and the directories 16 bytes on.
    uint32_t dirCount = r.U32(opt + (pe32 ? 92 : 108));
    uint64_t dirs = opt + (pe32 ? 96 : 112);
    auto dirRva = [&](uint32_t i) { return i < dirCount ? r.U32(dirs + 8 * i) : 0; };
    relocationsSize = dirRva(5) ? r.U32(dirs + 8 * 5 + 4) : 0;

    std::vector<Section> sections;
    uint64_t sec = opt + optSize;
    for (int i = 0; i < sectionCount; ++i, sec += 40) {
        if (!r.Has(sec, 40)) return fail("truncated section table");
        sections.push_back({r.U32(sec + 12), r.U32(sec + 8), r.U32(sec + 20), r.U32(sec + 16)});
    }
    // Takes the larger of the two sizes as a section's extent. With va 0x2000 and raw 0x600,
    // address 0x2010 becomes offset 0x610. Success promises one readable byte there, so callers
    // check longer reads themselves.
    auto toOffset = [&](uint32_t rva, uint64_t* off) {
        for (const Section& s : sections) {
            uint32_t span = s.vsize > s.rawSize ? s.vsize : s.rawSize;
            if (rva >= s.va && rva - s.va < span) {
                *off = uint64_t(s.raw) + (rva - s.va);
                return r.Has(*off, 1);
            }
        }
        return false;
    };
    auto cString = [&](uint32_t rva) {
        std::string s;
        uint64_t off;
        if (!toOffset(rva, &off)) return s;
        while (r.Has(off, 1) && bytes[off] && s.size() < 512) s += static_cast<char>(bytes[off++]);
        return s;
    };

    // Imports: 20-byte descriptors until an all-zero one.
    uint64_t imp;
    if (dirRva(1) && toOffset(dirRva(1), &imp)) {
        for (int i = 0; i < 1024 && r.Has(imp, 20); ++i, imp += 20) {
            uint32_t nameRva = r.U32(imp + 12);
            if (nameRva == 0 && r.U32(imp) == 0 && r.U32(imp + 16) == 0) break;
            importedDlls.push_back(cString(nameRva));
        }
    }

    // Resources: type / name / language directories.
    uint64_t rsrc;
    // A file without resources still loads; its list stays empty.
    if (!dirRva(2) || !toOffset(dirRva(2), &rsrc)) return true;
    // The high bit tells a name from an id: the other 31 bits are then an offset from the start of
    // the resources to a length and that many UTF-16 units.
    auto dirName = [&](uint32_t field, std::u16string* name, uint32_t* id) {
        if (field & 0x80000000u) {
            uint64_t off = rsrc + (field & 0x7FFFFFFFu);
            uint16_t len = r.U16(off);
            for (uint16_t k = 0; k < len && r.Has(off + 2 + 2 * k, 2); ++k)
                *name += static_cast<char16_t>(r.U16(off + 2 + 2 * k));
        } else {
            *id = field;
        }
    };
    // Named and numbered entries have separate counts but sit in one run, 8 bytes each after the
    // 16-byte header.
    auto entries = [&](uint64_t dir, auto&& visit) {
        if (!r.Has(dir, 16)) return;
        int n = r.U16(dir + 12) + r.U16(dir + 14);
        for (int i = 0; i < n && i < 4096; ++i) visit(r.U32(dir + 16 + 8 * i), r.U32(dir + 20 + 8 * i));
    };
    // The nesting is fixed at three levels, so directories that point back at themselves cannot
    // recurse without end.
    entries(rsrc, [&](uint32_t typeField, uint32_t typeOff) {
        if (!(typeOff & 0x80000000u)) return;
        entries(rsrc + (typeOff & 0x7FFFFFFFu), [&](uint32_t nameField, uint32_t nameOff) {
            if (!(nameOff & 0x80000000u)) return;
            entries(rsrc + (nameOff & 0x7FFFFFFFu), [&](uint32_t langField, uint32_t dataOff) {
                PeResource res;
                dirName(typeField, &res.typeName, &res.typeId);
                dirName(nameField, &res.name, &res.id);
                res.language = langField;
                uint64_t entry = rsrc + dataOff;
                uint64_t off;
                uint32_t size = r.U32(entry + 4);
                // Unlike the directory offsets, the data's place is an image address. When the
                // data does not fit in the file, the resource is still listed, with empty data.
                if (toOffset(r.U32(entry), &off) && r.Has(off, size))
                    res.data.assign(bytes.begin() + off, bytes.begin() + off + size);
                resources.push_back(std::move(res));
            });
        });
    });
    return true;
}
