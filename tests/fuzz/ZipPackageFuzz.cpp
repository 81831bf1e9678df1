// The skin package reader on arbitrary bytes: opening and reading every entry may
// fail but never reads outside the buffer or allocates past the caller's limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "skin/core/ZipPackage.h"

namespace {

// A modest ceiling keeps every run fast; the reader enforces it before allocating.
constexpr size_t kMaxEntryBytes = 1u << 20;

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy on the heap: a read past the end is an AddressSanitizer report.
    const std::vector<uint8_t> bytes(data, data + size);
    CZipPackage package;
    if (!package.Open(bytes.empty() ? nullptr : bytes.data(), bytes.size())) {
        Check(!package.IsOpen() && package.GetEntryCount() == 0);
        return 0;
    }
    Check(package.IsOpenOn(bytes.data()));
    std::vector<uint8_t> out;
    const size_t count = package.GetEntryCount();
    for (size_t i = 0; i < count; ++i) {
        const std::string& name = package.GetEntryName(i);
        if (package.ReadEntry(i, out, kMaxEntryBytes)) {
            Check(out.size() == package.GetEntrySize(i));
            Check(out.size() <= kMaxEntryBytes);
        } else {
            Check(out.empty());
        }
        size_t found = count;
        if (package.Find(name, &found)) Check(found < count);
        if (ReadLayoutEntry(package, name, out)) Check(!out.empty() && out.size() <= kMaxLayoutBytes);
    }
    Check(!package.ReadEntry(count, out, kMaxEntryBytes) && out.empty());
    Check(package.GetEntryName(count).empty() && package.GetEntrySize(count) == 0);
    package.Close();
    Check(!package.IsOpen());
    return 0;
}
