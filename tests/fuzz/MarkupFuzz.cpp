// The XML reader on arbitrary bytes: a parse either fails with an empty document or
// gives a tree every accessor can walk.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "skin/core/Markup.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// Visits every element without recursion (the reader allows deep trees) and reads
// everything a caller can ask for.
size_t Walk(const CMarkup& doc) {
    size_t visited = 0;
    std::vector<CMarkupNode> stack;
    if (doc.GetRoot().IsValid()) stack.push_back(doc.GetRoot());
    while (!stack.empty()) {
        const CMarkupNode node = stack.back();
        stack.pop_back();
        ++visited;
        const wchar_t* name = node.GetName();
        Check(name != nullptr && *name != L'\0');
        const int count = node.GetAttributeCount();
        Check(count >= 0 && count <= CMarkup::kMaxAttributes);
        Check(node.HasAttributes() == (count > 0));
        for (int i = -1; i <= count; ++i) {
            const wchar_t* attributeName = node.GetAttributeName(i);
            const wchar_t* value = node.GetAttributeValue(i);
            Check(attributeName != nullptr && value != nullptr);
            if (i >= 0 && i < count) {
                // Lookup by name finds the first attribute of that name.
                const wchar_t* byName = node.GetAttributeValue(attributeName);
                Check(byName != nullptr);
                Check(node.HasAttribute(attributeName));
                Check(std::wcslen(byName) < (1u << 30));
            }
        }
        const CMarkupNode named = node.GetChild(name);
        if (named.IsValid()) Check(std::wcscmp(named.GetName(), name) == 0);
        for (CMarkupNode child = node.GetChild(); child.IsValid(); child = child.GetSibling()) {
            const CMarkupNode parent = child.GetParent();
            Check(parent.IsValid() && std::wcscmp(parent.GetName(), name) == 0);
            stack.push_back(child);
        }
        Check(node.HasChildren() == node.GetChild().IsValid());
        Check(node.HasSiblings() == node.GetSibling().IsValid());
    }
    return visited;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMarkup doc;
    const bool ok = doc.LoadFromMem(size ? data : nullptr, size);
    Check(ok == doc.IsValid());
    Check(ok == doc.GetLastErrorMessage().empty());
    if (ok) {
        Check(Walk(doc) > 0);
    } else {
        Check(!doc.GetRoot().IsValid());
    }

    // The same text read again as already decoded wide text (each byte one code, up to
    // the first zero) must not crash either.
    std::wstring wide;
    for (size_t i = 0; i < size && data[i] != 0; ++i) wide.push_back(static_cast<wchar_t>(data[i]));
    CMarkup fromText;
    if (fromText.Load(wide.c_str())) Walk(fromText);
    return 0;
}
