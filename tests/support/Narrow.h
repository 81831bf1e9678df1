// Wide text for a test's messages, and for comparing text that is ASCII by design
// (addresses, resource type names): ASCII characters as they are, every other one
// as '?'.
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// Wide characters of either width (16 bits on Windows, 32 natively) and the UTF-16
// text a product file holds.
std::string Narrow(std::wstring_view text);
std::string Narrow(std::u16string_view text);

}  // namespace testsupport
