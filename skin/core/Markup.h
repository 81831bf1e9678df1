// The kit's XML reader: a small, strict reader for layout files and the client
// configuration. It builds a read-only tree of elements and their attributes; text
// content is not kept.
//
// What it accepts:
//  - UTF-8 bytes (a leading EF BB BF is dropped); the encoding named in an XML
//    declaration is never consulted. Invalid UTF-8 becomes U+FFFD.
//  - Whitespace is any code from 1 to 32.
//  - Processing instructions "<?...?>" and comments "<!--...-->" wherever an
//    element may begin; their contents are not looked at.
//  - Elements with names made of ASCII letters, digits, ':', '_' and any code of
//    0x80 or more; end tags repeat the name exactly.
//  - Attributes name="value", separated by whitespace, double quotes only. Values
//    keep their text as written except the five predefined entity references
//    (&amp; &lt; &gt; &quot; &apos;); any other '&' is kept literally.
//  - Text between elements is skipped, also before, between and after the
//    top-level elements.
//
// A failed parse leaves the document empty; there is never a half-built tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "UiTypes.h"

class CMarkup;

// A cheap handle on one element of a CMarkup document. It stays usable as long as
// the document it came from is neither reloaded, released nor destroyed. Every
// accessor is safe on an invalid node.
class CMarkupNode {
public:
    CMarkupNode();  // an invalid node

    bool IsValid() const;

    CMarkupNode GetParent() const;                    // invalid for a top-level element
    CMarkupNode GetSibling() const;                   // next element with the same parent
    CMarkupNode GetChild() const;                     // first child element
    CMarkupNode GetChild(const wchar_t* name) const;  // first child element named exactly `name`
    bool HasSiblings() const;                         // true when GetSibling() is valid
    bool HasChildren() const;

    const wchar_t* GetName() const;  // "" for an invalid node

    // Attributes in document order; at most CMarkup::kMaxAttributes are kept.
    int GetAttributeCount() const;
    const wchar_t* GetAttributeName(int index) const;   // "" when out of range
    const wchar_t* GetAttributeValue(int index) const;  // "" when out of range
    // The value of the first attribute named exactly `name`, or nullptr.
    const wchar_t* GetAttributeValue(const wchar_t* name) const;
    bool HasAttribute(const wchar_t* name) const;
    bool HasAttributes() const;

private:
    friend class CMarkup;
    CMarkupNode(const CMarkup* owner, uint32_t index);

    const CMarkup* m_owner;
    uint32_t m_index;
};

class CMarkup {
public:
    enum { XMLFILE_ENCODING_UTF8 = 0 };
    static constexpr int kMaxDepth = 256;      // most elements open at one time
    static constexpr int kMaxAttributes = 64;  // attributes kept per element

    CMarkup();
    ~CMarkup();
    CMarkup(const CMarkup&) = delete;
    CMarkup& operator=(const CMarkup&) = delete;

    // Parses `size` bytes as UTF-8 whatever `encoding` says (the only encoding the
    // kit's files use). Replaces whatever the document held before.
    bool LoadFromMem(const unsigned char* data, size_t size, int encoding = XMLFILE_ENCODING_UTF8);
    // Parses null-terminated, already decoded text.
    bool Load(const wchar_t* text);
    // Back to an empty document.
    void Release();

    bool IsValid() const;         // true when the document holds an element
    CMarkupNode GetRoot() const;  // the first top-level element, or an invalid node

    // For developers only: why the last parse failed and where, as
    // "<reason> at offset N (line L, column C)", with N and C counted in decoded
    // text units. Empty after a successful parse.
    const CDuiString& GetLastErrorMessage() const;

private:
    friend class CMarkupNode;
    class Parser;

    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    // Names and values live in m_text as null-terminated runs; records hold offsets.
    struct Element {
        uint32_t parent;
        uint32_t firstChild;
        uint32_t nextSibling;
        uint32_t name;
        uint32_t firstAttribute;
        uint32_t attributeCount;
    };
    struct Attribute {
        uint32_t name;
        uint32_t value;
    };

    bool Parse(const wchar_t* begin, const wchar_t* end);
    const Element* ElementAt(uint32_t index) const;

    std::vector<wchar_t> m_text;
    std::vector<Element> m_elements;
    std::vector<Attribute> m_attributes;
    CDuiString m_error;
};
