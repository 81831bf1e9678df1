// Checks the shipped 32-bit Orvanta.exe as a file: what machine it is for, that it
// is a GUI program, that it needs nothing but system DLLs, and that it carries its
// configuration, icon, tray menu and manifest. The path comes from
// ORVANTA_PRODUCT_EXE (set by test.sh to the win32 build). It and its 64-bit twin
// (ORVANTA_PRODUCT_EXE_WIN64, the win64 build) are also checked for how the system
// may load them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "PeFile.h"
#include "tests/support/Narrow.h"

using testsupport::Narrow;

namespace {

std::vector<uint8_t> ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The exe the environment variable names; false with `error` set when there is none.
bool LoadNamedExe(const char* variable, PeFile* pe, std::string* error) {
    const char* path = std::getenv(variable);
    if (!path) {
        *error = std::string(variable) + " is not set";
        return false;
    }
    std::vector<uint8_t> bytes = ReadAll(path);
    if (bytes.empty()) {
        *error = std::string("cannot read ") + path;
        return false;
    }
    return pe->Load(bytes, error);
}

// The DLLs the exe imports that are not part of every Windows.
std::vector<std::string> NonSystemImports(const PeFile& pe) {
    static const std::set<std::string> kSystem = {
        "kernel32.dll", "user32.dll",  "gdi32.dll",    "shell32.dll", "ole32.dll",   "oleaut32.dll",
        "advapi32.dll", "msvcrt.dll",  "comctl32.dll", "wininet.dll", "shlwapi.dll", "msimg32.dll",
        "uxtheme.dll",  "version.dll", "comdlg32.dll", "winmm.dll",   "imm32.dll",   "ws2_32.dll",
    };
    std::vector<std::string> others;
    for (const std::string& dll : pe.importedDlls) {
        std::string name = Lower(dll);
        bool apiSet = name.rfind("api-ms-win-", 0) == 0;
        if (!kSystem.count(name) && !apiSet) others.push_back(dll);
    }
    return others;
}

class ProductFile : public testing::Test {
protected:
    static void SetUpTestSuite() { loaded_ = LoadNamedExe("ORVANTA_PRODUCT_EXE", &pe_, &error_); }
    void SetUp() override { ASSERT_TRUE(loaded_) << error_; }

    static const PeResource* Find(uint32_t typeId, const char* typeName, uint32_t id) {
        for (const PeResource& r : pe_.resources) {
            bool typeMatch =
                typeName ? Lower(Narrow(r.typeName)) == typeName : (r.typeName.empty() && r.typeId == typeId);
            if (typeMatch && r.name.empty() && r.id == id) return &r;
        }
        return nullptr;
    }

    static PeFile pe_;
    static bool loaded_;
    static std::string error_;
};
PeFile ProductFile::pe_;
bool ProductFile::loaded_ = false;
std::string ProductFile::error_;

TEST_F(ProductFile, IsA32BitGuiProgram) {
    EXPECT_EQ(pe_.machine, 0x14C);        // i386
    EXPECT_EQ(pe_.optionalMagic, 0x10B);  // PE32
    EXPECT_EQ(pe_.subsystem, 2);          // Windows GUI
}

TEST_F(ProductFile, ImportsSystemDllsOnly) {
    ASSERT_FALSE(pe_.importedDlls.empty());
    for (const std::string& dll : NonSystemImports(pe_)) ADD_FAILURE() << "imports a non-system DLL: " << dll;
}

// Both builds of the program may be loaded at any address (and the 64-bit one
// anywhere in the 64-bit range), which needs the base relocations kept in the
// file; their data is never run as code; and the stack checks' run time is inside
// the exe, not a DLL beside it.
TEST(ExeHardening, BothBuildsLoadAnywhereAndRunNoData) {
    constexpr uint16_t kRelocsStripped = 0x0001;  // IMAGE_FILE_RELOCS_STRIPPED
    constexpr uint16_t kHighEntropyVa = 0x0020;   // IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA
    constexpr uint16_t kDynamicBase = 0x0040;     // IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE
    constexpr uint16_t kNxCompat = 0x0100;        // IMAGE_DLLCHARACTERISTICS_NX_COMPAT
    struct Case {
        const char* variable;
        uint16_t machine;
        uint16_t required;
    };
    const Case cases[] = {
        {"ORVANTA_PRODUCT_EXE", 0x14C, kDynamicBase | kNxCompat},
        {"ORVANTA_PRODUCT_EXE_WIN64", 0x8664, kHighEntropyVa | kDynamicBase | kNxCompat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        PeFile pe;
        std::string error;
        ASSERT_TRUE(LoadNamedExe(c.variable, &pe, &error)) << error;
        EXPECT_EQ(pe.machine, c.machine);
        EXPECT_EQ(pe.dllCharacteristics & c.required, c.required) << std::hex << pe.dllCharacteristics;
        EXPECT_EQ(pe.characteristics & kRelocsStripped, 0) << "relocations stripped: loaded only at its base";
        EXPECT_GT(pe.relocationsSize, 0u) << "no base relocations: the system cannot move it";
        ASSERT_FALSE(pe.importedDlls.empty());
        for (const std::string& dll : NonSystemImports(pe)) ADD_FAILURE() << "imports a non-system DLL: " << dll;
    }
}

TEST_F(ProductFile, CarriesTheConfigurationInChinese) {
    const PeResource* xml = Find(0, "xml", 104);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->language, 2052u);
    std::vector<uint8_t> shipped = ReadAll(ORVANTA_SHIPPED_CONFIG);
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(xml->data, shipped);
}

TEST_F(ProductFile, CarriesIcon103AsOne48By48ThirtyTwoBitImage) {
    const PeResource* group = Find(14, nullptr, 103);  // RT_GROUP_ICON
    ASSERT_NE(group, nullptr);
    ASSERT_GE(group->data.size(), 6u + 14u);
    uint16_t count = uint16_t(group->data[4] | group->data[5] << 8);
    ASSERT_EQ(count, 1);
    const uint8_t* e = &group->data[6];
    EXPECT_EQ(e[0], 48);              // width
    EXPECT_EQ(e[1], 48);              // height
    EXPECT_EQ(e[6] | e[7] << 8, 32);  // bits per pixel
    uint16_t iconId = uint16_t(e[12] | e[13] << 8);
    const PeResource* image = Find(3, nullptr, iconId);  // RT_ICON
    ASSERT_NE(image, nullptr);
    ASSERT_GE(image->data.size(), 40u + 48u * 48u * 4u);
    // A classic DIB entry: header, 48 wide, twice 48 high (colour + mask), 32 bits.
    EXPECT_EQ(image->data[0], 40);
    EXPECT_EQ(image->data[4], 48);
    EXPECT_EQ(image->data[8], 96);
    EXPECT_EQ(image->data[14], 32);
}

TEST_F(ProductFile, CarriesTrayMenu105WithItsThreeCommands) {
    const PeResource* menu = Find(4, nullptr, 105);  // RT_MENU
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->language, 2052u);
    const std::vector<uint8_t>& d = menu->data;
    auto u16 = [&](size_t off) { return off + 1 < d.size() ? uint16_t(d[off] | d[off + 1] << 8) : uint16_t(0); };
    auto text = [&](size_t* off) {
        std::u16string s;
        while (*off + 1 < d.size() && u16(*off)) {
            s += char16_t(u16(*off));
            *off += 2;
        }
        *off += 2;
        return s;
    };
    size_t off = 4;  // menu template header
    uint16_t popupFlags = u16(off);
    off += 2;
    EXPECT_TRUE(popupFlags & 0x10) << "first item is a popup";
    EXPECT_EQ(text(&off), u"");
    struct Item {
        uint16_t id;
        std::u16string text;
    };
    std::vector<Item> items;
    for (int i = 0; i < 8 && off < d.size(); ++i) {
        uint16_t flags = u16(off);
        uint16_t id = u16(off + 2);
        off += 4;
        items.push_back({id, text(&off)});
        if (flags & 0x80) break;  // MF_END
    }
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, 40006);
    EXPECT_TRUE(items[0].text == u"\u663E\u793A\u6E38\u620F\u754C\u9762");  // 显示游戏界面
    EXPECT_EQ(items[1].id, 40008);
    EXPECT_TRUE(items[1].text == u"\u9759\u97F3");  // 静音
    EXPECT_EQ(items[2].id, 40007);
    EXPECT_TRUE(items[2].text == u"\u9000\u51FA\u6E38\u620F");  // 退出游戏
}

// One node of a version resource: its key, its value's bytes and its children.
struct VersionNode {
    std::u16string key;
    std::vector<uint8_t> value;
    std::vector<VersionNode> children;
};

// Reads the node at `off` (WORD length, value length, type; the key; the value and the
// children each 32-bit aligned); false for a node that does not fit.
bool ReadVersionNode(const std::vector<uint8_t>& b, size_t off, size_t end, VersionNode* node) {
    auto u16 = [&](size_t at) { return uint16_t(b[at] | b[at + 1] << 8); };
    auto align = [&](size_t at) { return (at + 3) & ~size_t(3); };
    if (off + 6 > end) return false;
    size_t length = u16(off), valueLength = u16(off + 2), type = u16(off + 4);
    if (length < 6 || off + length > end) return false;
    size_t at = off + 6, stop = off + length;
    for (; at + 1 < stop && u16(at) != 0; at += 2) node->key += char16_t(u16(at));
    at = align(at + 2);
    size_t valueBytes = type == 1 ? valueLength * 2 : valueLength;
    if (at + valueBytes > stop) return false;
    node->value.assign(b.begin() + at, b.begin() + at + valueBytes);
    for (at = align(at + valueBytes); at < stop;) {
        VersionNode child;
        size_t childLength = at + 2 <= stop ? u16(at) : 0;
        if (!ReadVersionNode(b, at, stop, &child)) return false;
        node->children.push_back(child);
        at = align(at + childLength);
    }
    return true;
}

const VersionNode* Child(const VersionNode& n, const std::u16string& key) {
    for (const VersionNode& c : n.children)
        if (c.key == key) return &c;
    return nullptr;
}

std::u16string Utf16Text(const std::vector<uint8_t>& v) {
    std::u16string s;
    for (size_t i = 0; i + 1 < v.size(); i += 2) s += char16_t(v[i] | v[i + 1] << 8);
    while (!s.empty() && s.back() == 0) s.pop_back();
    return s;
}

std::u16string Ascii16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// Windows' file properties, crash dumps and antivirus vendors read who made the program
// from its version resource: the game's name as the product, the build's version, the
// company the build names.
TEST_F(ProductFile, CarriesVersionInformationNamingTheGame) {
    const PeResource* res = Find(16, nullptr, 1);  // RT_VERSION
    ASSERT_NE(res, nullptr);
    VersionNode root;
    ASSERT_TRUE(ReadVersionNode(res->data, 0, res->data.size(), &root));
    EXPECT_EQ(root.key, u"VS_VERSION_INFO");
    ASSERT_GE(root.value.size(), 52u);
    auto u32 = [&](size_t at) {
        return uint32_t(root.value[at]) | uint32_t(root.value[at + 1]) << 8 | uint32_t(root.value[at + 2]) << 16 |
               uint32_t(root.value[at + 3]) << 24;
    };
    EXPECT_EQ(u32(0), 0xFEEF04BDu);
    unsigned v[4] = {};
    ASSERT_EQ(std::sscanf(ORVANTA_VERSION, "%u.%u.%u.%u", &v[0], &v[1], &v[2], &v[3]), 4);
    for (size_t at : {size_t(8), size_t(16)}) {  // file version, product version
        EXPECT_EQ(u32(at), v[0] << 16 | v[1]);
        EXPECT_EQ(u32(at + 4), v[2] << 16 | v[3]);
    }

    const VersionNode* strings = Child(root, u"StringFileInfo");
    ASSERT_NE(strings, nullptr);
    const VersionNode* table = Child(*strings, u"080404B0");
    ASSERT_NE(table, nullptr);
    auto text = [&](const char16_t* key) {
        const VersionNode* n = Child(*table, key);
        return n ? Utf16Text(n->value) : u"<missing>";
    };
    std::vector<uint8_t> config = ReadAll(ORVANTA_SHIPPED_CONFIG);
    std::string xml(config.begin(), config.end());
    size_t at = xml.find("<clientName value=\"");
    ASSERT_NE(at, std::string::npos);
    at += 19;
    std::string gameName = xml.substr(at, xml.find('"', at) - at);
    ASSERT_FALSE(gameName.empty());
    EXPECT_TRUE(text(u"ProductName") == Ascii16(gameName)) << Narrow(text(u"ProductName"));
    EXPECT_TRUE(text(u"CompanyName") == Ascii16(ORVANTA_COMPANY)) << Narrow(text(u"CompanyName"));
    EXPECT_TRUE(text(u"FileVersion") == Ascii16(ORVANTA_VERSION)) << Narrow(text(u"FileVersion"));
    EXPECT_TRUE(text(u"ProductVersion") == Ascii16(ORVANTA_VERSION));
    EXPECT_TRUE(text(u"OriginalFilename") == u"Orvanta.exe");
}

TEST_F(ProductFile, ManifestRunsAsInvoker) {
    const PeResource* manifest = Find(24, nullptr, 1);  // RT_MANIFEST
    ASSERT_NE(manifest, nullptr);
    std::string text(manifest->data.begin(), manifest->data.end());
    EXPECT_NE(text.find("level=\"asInvoker\""), std::string::npos);
}

// The system never stretches the client: per-monitor v2 where Windows reads it, with
// the older per-monitor and system-aware forms for the Windows before that, each in
// the namespace that version looks in.
TEST_F(ProductFile, ManifestDeclaresPerMonitorAwarenessWithItsFallbacks) {
    const PeResource* manifest = Find(24, nullptr, 1);
    ASSERT_NE(manifest, nullptr);
    const std::string text(manifest->data.begin(), manifest->data.end());
    auto element = [&](const std::string& name, const std::string& ns) {
        const std::string open = "<" + name + " xmlns=\"" + ns + "\">";
        const size_t at = text.find(open);
        if (at == std::string::npos) return std::string("(none)");
        const size_t from = at + open.size();
        return text.substr(from, text.find("</" + name + ">", from) - from);
    };
    EXPECT_EQ(element("dpiAwareness", "http://schemas.microsoft.com/SMI/2016/WindowsSettings"), "PerMonitorV2, PerMonitor");
    EXPECT_EQ(element("dpiAware", "http://schemas.microsoft.com/SMI/2005/WindowsSettings"), "true/pm");
    EXPECT_NE(text.find("<windowsSettings>"), std::string::npos);
}

}  // namespace
