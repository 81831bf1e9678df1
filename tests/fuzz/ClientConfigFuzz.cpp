// The configuration loader on arbitrary bytes: a document that does not parse
// changes nothing, and one that does gives the same settings however often it is read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "client/ClientConfig.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool Same(const CMicroClientConfig& a, const CMicroClientConfig& b) {
    return a.loginURL == b.loginURL && a.playGamekeyWord == b.playGamekeyWord &&
           a.clientName == b.clientName && a.officialRect == b.officialRect &&
           a.forumRect == b.forumRect && a.supportRect == b.supportRect &&
           a.rechargeRect == b.rechargeRect && a.closeRect == b.closeRect &&
           a.miniRect == b.miniRect && a.loginWebRect == b.loginWebRect &&
           a.loginFrameSize == b.loginFrameSize;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const unsigned char* bytes = size ? data : nullptr;
    CMicroClientConfig first;
    first.clientName = L"unchanged";
    CMarkup document;
    LoadClientConfigFromBytes(document, bytes, size, first);
    if (!document.IsValid()) Check(first.clientName == L"unchanged");

    // Read again into the document that already holds it: the same settings.
    CMicroClientConfig second;
    second.clientName = L"unchanged";
    LoadClientConfigFromBytes(document, bytes, size, second);
    Check(Same(first, second));
    return 0;
}
