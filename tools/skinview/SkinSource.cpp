/*
 * Serves a skin's layouts and pictures from a folder or from a zip package held in memory, and
 * converts names between UTF-8 and wide strings. Open decides between the two: a directory only
 * has its path recorded, while anything else is loaded whole and opened as a package. Later reads
 * ask IsPackage which way to go, so Open has to succeed first. Folder files and the package itself
 * pass through the same capped reader.
 */
#include "tools/skinview/SkinSource.h"

#include <sys/stat.h>

#include <cstdio>

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t maxSize) {
    out.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // A regular file's size is known: one buffer of that size, rather than one
    // that is copied again each time it grows (a package is half a megabyte).
    struct stat st {};
    // The size is only a hint for the reservation. If it is unknown, zero or over the cap, the
    // loop below still reads and decides.
    if (::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        static_cast<unsigned long long>(st.st_size) <= maxSize) {
        out.reserve(static_cast<size_t>(st.st_size));
    }
    bool ok = true;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        // Tested before the bytes are added, so the buffer never passes the cap. Ten bytes against
        // a cap of 9 fail; against 10 they pass.
        if (out.size() + n > maxSize) {
            ok = false;
            break;
        }
        out.insert(out.end(), chunk, chunk + n);
    }
    // A zero from fread means either the end or an error, and only this tells them apart.
    if (std::ferror(f)) ok = false;
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

// Malformed input does not stop the conversion: each bad stretch becomes U+FFFD and decoding goes
// on behind it.
CDuiString Utf8ToWide(const std::string& text) {
    CDuiString out;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned cp;
        size_t extra;
        // The lead byte gives the first bits and the number of bytes to follow. For E6 B8 B8 that
        // is 6 and two more: 6 becomes 0x1B8, then 0x6E38.
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
        else { out.push_back(L'\xFFFD'); ++i; continue; }
        size_t j = 1;
        for (; j <= extra && i + j < text.size(); ++j) {
            const unsigned char d = static_cast<unsigned char>(text[i + j]);
            if ((d & 0xC0) != 0x80) break;
            cp = (cp << 6) | (d & 0x3F);
        }
        // In E6 B8 41 the loop stops with j at 2, so both bytes read are skipped and the 41 is
        // still decoded as its own letter.
        if (j <= extra) {  // cut short: one replacement for what was read
            out.push_back(L'\xFFFD');
            i += j;
            continue;
        }
        out.push_back(static_cast<wchar_t>(cp));
        i += extra + 1;
    }
    return out;
}

std::string WideToUtf8(const CDuiString& text) {
    std::string out;
    for (wchar_t w : text) {
        const unsigned cp = static_cast<unsigned>(w);
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // U+6E38 splits into 6, 0x38 and 0x38, giving E6 B8 B8.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

bool CSkinSource::Open(const std::string& path, std::string* error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        *error = "cannot find the skin " + path;
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        m_folder = path;
        // File names are appended directly, so the separator must be there. The path is not empty
        // here, since stat fails on an empty one.
        if (m_folder.back() != '/') m_folder.push_back('/');
        return true;
    }
    // The whole package stays in memory: the open package reads entries in place.
    if (!ReadWholeFile(path, m_packageBytes, 256u * 1024u * 1024u)) {
        *error = "cannot read the skin package " + path;
        return false;
    }
    // The package keeps reading from this buffer, so it must not be changed or resized while the
    // package is open.
    if (!m_package.Open(m_packageBytes.data(), m_packageBytes.size())) {
        *error = path + " is neither a folder nor a readable zip package";
        return false;
    }
    return true;
}

bool CSkinSource::ReadFolderFile(const std::string& name, std::vector<uint8_t>& out, size_t maxSize) const {
    // Names may use backslashes, which are not separators on Linux; the copy is changed, not the
    // caller's name.
    std::string rel = name;
    for (char& c : rel)
        if (c == '\\') c = '/';
    return ReadWholeFile(m_folder + rel, out, maxSize);
}

bool CSkinSource::ReadLayout(const std::string& name, std::vector<uint8_t>& out, std::string* error) const {
    bool ok;
    if (IsPackage()) {
        ok = ReadLayoutEntry(m_package, name, out);
    } else {
        // ReadWholeFile counts an empty file as a success, so emptiness is refused here.
        ok = ReadFolderFile(name, out, kMaxLayoutBytes) && !out.empty();
    }
    if (!ok) *error = "cannot read the layout " + name + " (missing, empty, larger than 4 MiB or damaged)";
    return ok;
}

bool CSkinSource::LoadPicture(const CDuiString& name, const CDuiString& resType, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (!resType.empty()) return false;
    // Package entries and folder files are both looked up by the UTF-8 name.
    const std::string narrow = WideToUtf8(name);
    if (IsPackage()) return m_package.ReadFile(narrow, bytes, kMaxPictureBytes);
    return ReadFolderFile(narrow, bytes, kMaxPictureBytes);
}
