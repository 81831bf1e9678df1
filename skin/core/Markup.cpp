/*
 * Turns XML bytes or text into a flat tree linked by index and answers lookups on it. Bytes are
 * decoded to wide text first; both load paths then meet in Parse, which runs a one-use Parser over
 * local vectors and moves them into the document only when the whole input was accepted. Elements
 * lie in one vector in document order, and their names and attribute strings share one character
 * vector as zero-terminated runs. A CMarkupNode is just a document pointer and an index, so its
 * answers, and the strings it returns, depend on the document's present contents.
 */
#include "skin/core/Markup.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <utility>

#include "skin/core/UiChars.h"
#include "skin/core/UiNumbers.h"

namespace {

// Below 0x10000, so AppendCodePoint writes it as a single unit whatever the size of wchar_t.
constexpr uint32_t kReplacement = 0xFFFD;

// Offsets are 32-bit; no input the kit reads comes anywhere near this.
constexpr size_t kMaxTextUnits = 0x3FFFFFFF;

// There is no separate rule for the first character, so a name may begin with a digit or ':'. '-'
// and '.' are not name characters: in <a-b> the name ends after "a" and StartTag then rejects the
// '-'.
bool IsNameChar(wchar_t c) {
    const uint32_t code = UiCharCode(c);
    return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') ||
           code == ':' || code == '_' || code >= 0x80;
}

// Where wchar_t has 16 bits, a code above 0xFFFF becomes a surrogate pair. U+1F600 less 0x10000 is
// 0xF600; its upper ten bits, 0x3D, give D83D and its lower ten, 0x200, give DE00. With a wider
// wchar_t the code is stored whole.
void AppendCodePoint(std::wstring& out, uint32_t cp) {
    if (sizeof(wchar_t) == 2 && cp > 0xFFFF) {
        cp -= 0x10000;
        out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<wchar_t>(cp));
    }
}

// Strict UTF-8: overlong forms, surrogates and codes past U+10FFFF are invalid.
// Each maximal ill-formed subsequence becomes one U+FFFD, the usual practice, so a
// truncated character costs one replacement and the byte after it is read afresh.
// What a byte of 0x80 or more starts: how many continuation bytes follow, the
// bits it gives the code point, and the allowed range of the first continuation
// byte (narrower after some leads). `need` is 0 for a byte no sequence starts with.
struct Utf8Lead {
    int need;
    uint32_t bits;
    unsigned char low;
    unsigned char high;
};

// Bytes 80 to BF (continuations), C0 and C1 (which could only start overlong forms) and F5 to FF
// match no branch and keep `need` at 0.
Utf8Lead ReadLead(unsigned char lead) {
    Utf8Lead sequence{0, 0, 0x80, 0xBF};
    if (lead >= 0xC2 && lead <= 0xDF) {
        sequence.need = 1;
        sequence.bits = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        sequence.need = 2;
        sequence.bits = lead & 0x0Fu;
        // E0 A0 80 is U+0800, the first code that needs three bytes; E0 9F BF would be U+07FF,
        // which fits in two.
        if (lead == 0xE0) sequence.low = 0xA0;   // overlong
        // ED 9F BF is U+D7FF, the last code before the surrogates; ED A0 80 would be U+D800.
        if (lead == 0xED) sequence.high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        sequence.need = 3;
        sequence.bits = lead & 0x07u;
        // F0 90 80 80 is U+10000, the first code that needs four bytes.
        if (lead == 0xF0) sequence.low = 0x90;   // overlong
        // F4 8F BF BF is exactly U+10FFFF.
        if (lead == 0xF4) sequence.high = 0x8F;  // past U+10FFFF
    }
    return sequence;
}

// Each continuation byte shifts six more bits into the code point. For E4 BD A0 the lead gives 4,
// BD makes it 0x13D and A0 makes it 0x4F60. `data` is not read when `size` is 0, so it may then be
// null.
void DecodeUtf8(const unsigned char* data, size_t size, std::wstring& out) {
    out.clear();
    out.reserve(size);  // never more units than bytes
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = data[i];
        if (lead < 0x80) {
            out.push_back(static_cast<wchar_t>(lead));
            ++i;
            continue;
        }
        const Utf8Lead sequence = ReadLead(lead);
        if (sequence.need == 0) {
            out.push_back(static_cast<wchar_t>(kReplacement));
            ++i;
            continue;
        }
        uint32_t cp = sequence.bits;
        unsigned char low = sequence.low, high = sequence.high;  // allowed range of the next byte
        size_t j = i + 1;
        int got = 0;
        // Stops at the first byte that cannot continue the sequence, without consuming it. The
        // narrowed range holds for the first continuation byte only; the body widens it to 80..BF
        // for the rest.
        while (got < sequence.need && j < size && data[j] >= low && data[j] <= high) {
            cp = (cp << 6) | (data[j] & 0x3F);
            low = 0x80;
            high = 0xBF;
            ++j;
            ++got;
        }
        AppendCodePoint(out, got == sequence.need ? cp : kReplacement);
        // `j` is at least i + 1, so the loop always advances, and a byte that broke the sequence
        // is decoded again as a lead. E4 BD 41 gives one U+FFFD and then 'A'; ED A0 80 gives three
        // U+FFFD, since A0 is already refused after ED.
        i = j;
    }
}

struct Entity {
    const wchar_t* text;  // without the leading '&'
    size_t length;
    wchar_t value;
};

// The semicolon is part of the match, so "&amp" without one stays as written.
const Entity kEntities[] = {
    {L"amp;", 4, L'&'}, {L"lt;", 3, L'<'}, {L"gt;", 3, L'>'}, {L"quot;", 5, L'"'}, {L"apos;", 5, L'\''},
};

}  // namespace

// One pass over the text with an explicit stack of open elements, so nesting costs
// heap, not C++ stack. Results go straight into the caller's containers, which the
// caller throws away on failure.
class CMarkup::Parser {
public:
    // Keeps pointers and references only, so the input and the three vectors must outlive the
    // parser. The vectors must start empty: Run takes any stored element as proof that the
    // document has one.
    Parser(const wchar_t* begin, const wchar_t* end, std::vector<wchar_t>& text, std::vector<Element>& elements,
           std::vector<Attribute>& attributes)
        : m_begin(begin), m_end(end), m_p(begin), m_text(text), m_elements(elements), m_attributes(attributes) {}

    bool Run() {
        for (;;) {
            // Text is not kept, between elements or inside them: only markup counts.
            m_p = std::find(m_p, m_end, L'<');
            // The end of input is a proper end only with no element open. Otherwise NextMarkup
            // gets to see it and reports the unclosed element.
            if (m_open.empty() && m_p == m_end) break;
            if (!NextMarkup()) return false;
        }
        // Input with nothing but text, comments or processing instructions is an error, as is
        // empty input.
        if (m_elements.empty()) return Fail(m_p, "no element in the document");
        return true;
    }

    const CDuiString& Error() const { return m_error; }

private:
    // An element whose end tag is still to come. `lastChild` lets AddElement attach the next child
    // without walking the sibling chain.
    struct Open {
        uint32_t element;
        uint32_t lastChild;
    };

    bool StartsWith(const wchar_t* at, const wchar_t* literal) const {
        for (; *literal; ++literal, ++at) {
            // The end is tested before the character is read, so a literal longer than the
            // remaining input simply does not match.
            if (at == m_end || *at != *literal) return false;
        }
        return true;
    }

    // True when any whitespace was skipped.
    bool SkipSpace() {
        const wchar_t* start = m_p;
        while (m_p < m_end && UiIsMarkupSpace(*m_p)) ++m_p;
        return m_p != start;
    }

    // Returns `from` itself when no name starts there; callers that have not already checked the
    // first character must test for that.
    const wchar_t* ScanName(const wchar_t* from) const {
        while (from < m_end && IsNameChar(*from)) ++from;
        return from;
    }

    // Moves past the first `terminator` at or after `from`.
    bool SkipPast(const wchar_t* from, const wchar_t* terminator, size_t length) {
        const wchar_t* hit = std::search(from, m_end, terminator, terminator + length);
        // `m_p` stays put on failure, so the error names where the construct opened, not the end
        // of the input.
        if (hit == m_end) return false;
        m_p = hit + length;
        return true;
    }

    // At the next '<', or at the end of the input inside an element.
    bool NextMarkup() {
        const bool endTag = m_p + 1 < m_end && m_p[1] == L'/';
        // With nothing open, Run has already ruled out the end of input, so `m_p` is at a '<'
        // here.
        if (m_open.empty()) return endTag ? Fail(m_p, "end tag without an open element") : Markup();
        if (m_p == m_end) {
            const Element& open = m_elements[m_open.back().element];
            return Fail(m_p, L"end of input inside element <" + std::wstring(&m_text[open.name]) + L">");
        }
        return endTag ? EndTag() : Markup();
    }

    // At '<' where an element may begin: a processing instruction, a comment or a
    // start tag.
    bool Markup() {
        if (StartsWith(m_p, L"<?")) {
            // The search begins after the opening characters, so "<?>" does not close itself; nor
            // does "<!-->" below.
            if (!SkipPast(m_p + 2, L"?>", 2)) return Fail(m_p, "unterminated processing instruction");
            return true;
        }
        if (StartsWith(m_p, L"<!--")) {
            if (!SkipPast(m_p + 4, L"-->", 3)) return Fail(m_p, "unterminated comment");
            return true;
        }
        // "<!DOCTYPE" and "<![CDATA[" also land here and fail, because '!' cannot start an element
        // name.
        return StartTag();
    }

    // Returns an offset, not a pointer, because `m_text` may move as it grows. The offset fits 32
    // bits: markup characters such as '<', '=' and the quotes are not stored and outnumber or
    // equal the added terminators, so the stored text is never longer than the input.
    uint32_t Store(const wchar_t* from, const wchar_t* to) {
        const uint32_t offset = static_cast<uint32_t>(m_text.size());
        m_text.insert(m_text.end(), from, to);
        m_text.push_back(L'\0');
        return offset;
    }

    // Replaced text is not scanned again: "&amp;lt;" becomes "&lt;" and not "<". An '&' that
    // starts none of the known entities is kept and the text after it copied on, so "a&b" and
    // "&#65;" come out unchanged.
    uint32_t StoreValue(const wchar_t* from, const wchar_t* to) {
        const uint32_t offset = static_cast<uint32_t>(m_text.size());
        while (from < to) {
            const wchar_t* amp = std::find(from, to, L'&');
            m_text.insert(m_text.end(), from, amp);
            if (amp == to) break;
            from = amp + 1;
            wchar_t replacement = L'&';
            for (const Entity& entity : kEntities) {
                // The length test keeps the comparison from reading past the end of the value.
                if (static_cast<size_t>(to - from) >= entity.length &&
                    std::equal(entity.text, entity.text + entity.length, from)) {
                    replacement = entity.value;
                    from += entity.length;
                    break;
                }
            }
            m_text.push_back(replacement);
        }
        m_text.push_back(L'\0');
        return offset;
    }

    bool StartTag() {
        const wchar_t* tag = m_p;
        // With kMaxDepth elements open, one more is refused even if it would close itself with
        // "/>".
        if (m_open.size() >= static_cast<size_t>(kMaxDepth)) {
            return Fail(tag, "elements nested too deeply");
        }
        const wchar_t* nameEnd = ScanName(m_p + 1);
        if (nameEnd == m_p + 1) return Fail(m_p + 1, "expected an element name");
        // Stored before its attributes are read, because they are recorded against this index. No
        // other element can begin inside the tag, so one element's attributes lie side by side in
        // `m_attributes`.
        const uint32_t index = AddElement(m_p + 1, nameEnd);
        m_p = nameEnd;

        for (;;) {
            // Whitespace is optional before '/' and '>' but required before an attribute, so
            // a="1"b="2" is an error.
            const bool spaced = SkipSpace();
            if (m_p == m_end) return Fail(m_p, "end of input inside a start tag");
            if (*m_p == L'/') {
                if (m_p + 1 == m_end || m_p[1] != L'>') return Fail(m_p, "expected '>' after '/'");
                m_p += 2;
                // A self-closed element is never pushed on `m_open`, so it cannot receive children
                // and needs no end tag.
                return true;
            }
            if (*m_p == L'>') {
                ++m_p;
                m_open.push_back(Open{index, kNone});
                return true;
            }
            if (!IsNameChar(*m_p)) return Fail(m_p, "unexpected character in a start tag");
            if (!spaced) return Fail(m_p, "expected whitespace before an attribute");
            if (!ReadAttribute(index)) return false;
        }
    }

    // A new element named [name, nameEnd), linked to its parent and the sibling
    // before it; returns its index.
    uint32_t AddElement(const wchar_t* name, const wchar_t* nameEnd) {
        const uint32_t index = static_cast<uint32_t>(m_elements.size());
        Element element;
        element.parent = m_open.empty() ? kNone : m_open.back().element;
        element.firstChild = kNone;
        element.nextSibling = kNone;
        element.name = Store(name, nameEnd);
        // Set even when no attribute follows; `attributeCount` then stays 0 and the offset is not
        // used.
        element.firstAttribute = static_cast<uint32_t>(m_attributes.size());
        element.attributeCount = 0;
        m_elements.push_back(element);
        // Refers to the slot holding the last sibling so far, at the top level or in the innermost
        // open element. `m_open` must not grow or shrink while this reference is in use.
        uint32_t& previous = m_open.empty() ? m_lastTopLevel : m_open.back().lastChild;
        if (previous != kNone) {
            // In <r><a/><b/></r>, "a" (index 1) becomes the firstChild of "r", and "b" (index 2)
            // becomes the nextSibling of "a". The first top-level element gets neither link;
            // GetRoot finds it at index 0.
            m_elements[previous].nextSibling = index;
        } else if (!m_open.empty()) {
            m_elements[m_open.back().element].firstChild = index;
        }
        previous = index;
        return index;
    }

    // At an attribute's name: name="value", kept for element `index`.
    bool ReadAttribute(uint32_t index) {
        const wchar_t* name = m_p;
        const wchar_t* attributeNameEnd = ScanName(m_p);
        m_p = attributeNameEnd;
        // Whitespace is allowed on both sides of '='.
        SkipSpace();
        if (m_p == m_end || *m_p != L'=') return Fail(m_p, "expected '=' after an attribute name");
        ++m_p;
        SkipSpace();
        if (m_p < m_end && *m_p == L'\'') return Fail(m_p, "attribute value in single quotes");
        if (m_p == m_end || *m_p != L'"') return Fail(m_p, "expected '\"' to open an attribute value");
        const wchar_t* value = m_p + 1;
        // Only a double quote ends the value, so '<', '>' and line breaks may stand inside it.
        const wchar_t* close = std::find(value, m_end, L'"');
        if (close == m_end) return Fail(m_p, "unterminated attribute value");
        m_p = close + 1;

        // Attributes past the limit are checked above but not kept.
        Element& owner = m_elements[index];
        if (owner.attributeCount < static_cast<uint32_t>(kMaxAttributes)) {
            Attribute attribute;
            attribute.name = Store(name, attributeNameEnd);
            attribute.value = StoreValue(value, close);
            m_attributes.push_back(attribute);
            // Repeated names are not refused: each takes a place, and lookup by name returns the
            // first.
            ++owner.attributeCount;
        }
        return true;
    }

    // At "</".
    bool EndTag() {
        // Reached only with an element open, so `m_open.back()` exists.
        const wchar_t* name = m_p + 2;
        const wchar_t* nameEnd = ScanName(name);
        if (nameEnd == name) return Fail(name, "expected an element name in an end tag");
        const Element& open = m_elements[m_open.back().element];
        // Points into `m_text`, which is not changed while this pointer is in use.
        const wchar_t* expected = &m_text[open.name];
        const size_t length = static_cast<size_t>(nameEnd - name);
        // The lengths are compared first; otherwise </ab> would pass as the end of <abc>, and a
        // longer name would read past the stored one.
        if (std::wcslen(expected) != length || !std::equal(name, nameEnd, expected)) {
            return Fail(name, L"end tag does not match <" + std::wstring(expected) + L">");
        }
        m_p = nameEnd;
        SkipSpace();
        if (m_p == m_end || *m_p != L'>') return Fail(m_p, "expected '>' to close an end tag");
        ++m_p;
        m_open.pop_back();
        return true;
    }

    // Widens the reason character by character, which is right for the plain ASCII messages used
    // here.
    bool Fail(const wchar_t* at, const char* reason) {
        return Fail(at, std::wstring(reason, reason + std::char_traits<char>::length(reason)));
    }

    bool Fail(const wchar_t* at, const std::wstring& reason) {
        const size_t offset = static_cast<size_t>(at - m_begin);
        size_t line = 1;
        const wchar_t* lineStart = m_begin;
        for (const wchar_t* q = m_begin; q < at; ++q) {
            if (*q == L'\n') {
                ++line;
                lineStart = q + 1;
            }
        }
        const size_t column = static_cast<size_t>(at - lineStart) + 1;
        // Every count is below kMaxTextUnits, so each fits a signed 64-bit number exactly.
        m_error = reason + L" at offset " + UiDecimal(static_cast<int64_t>(offset)) + L" (line " +
                  UiDecimal(static_cast<int64_t>(line)) + L", column " + UiDecimal(static_cast<int64_t>(column)) + L")";
        return false;
    }

    const wchar_t* const m_begin;
    const wchar_t* const m_end;
    const wchar_t* m_p;
    std::vector<wchar_t>& m_text;
    std::vector<Element>& m_elements;
    std::vector<Attribute>& m_attributes;
    // Innermost element last; its size is the current nesting depth.
    std::vector<Open> m_open;
    // Plays the part of `lastChild` for elements that have no parent.
    uint32_t m_lastTopLevel = kNone;
    CDuiString m_error;
};

// ---------------------------------------------------------------------------
// CMarkup

CMarkup::CMarkup() = default;
CMarkup::~CMarkup() = default;

// Null data counts as empty input and so fails with the parser's "no element" message.
bool CMarkup::LoadFromMem(const unsigned char* data, size_t size, int /*encoding*/) {
    if (!data) size = 0;
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        data += 3;
        size -= 3;
    }
    // Checked in bytes before decoding; decoding never yields more units than bytes, so the
    // decoded text is within the limit too.
    if (size > kMaxTextUnits) {
        Release();
        // Must follow Release, which clears the message.
        m_error = L"document too large";
        return false;
    }
    std::wstring text;
    DecodeUtf8(data, size, text);
    // `text` may go away after this call, since the parser copies every string it keeps.
    return Parse(text.data(), text.data() + text.size());
}

// Null is read as empty text and fails like it. A leading U+FEFF needs no special care, as
// anything before the first '<' is skipped.
bool CMarkup::Load(const wchar_t* text) {
    if (!text) text = L"";
    const size_t length = std::wcslen(text);
    if (length > kMaxTextUnits) {
        Release();
        m_error = L"document too large";
        return false;
    }
    return Parse(text, text + length);
}

// The old tree stays in place while the new one is built, and is then replaced on success or
// dropped on failure.
bool CMarkup::Parse(const wchar_t* begin, const wchar_t* end) {
    std::vector<wchar_t> text;
    std::vector<Element> elements;
    std::vector<Attribute> attributes;
    Parser parser(begin, end, text, elements, attributes);
    if (!parser.Run()) {
        Release();
        m_error = parser.Error();
        return false;
    }
    m_text = std::move(text);
    m_elements = std::move(elements);
    m_attributes = std::move(attributes);
    m_error.clear();
    return true;
}

// Strings handed out by nodes dangle after this. Also wipes the error message, so a failing load
// sets its own afterwards.
void CMarkup::Release() {
    // Swap with empties so the memory of a large document is returned at once.
    std::vector<wchar_t>().swap(m_text);
    std::vector<Element>().swap(m_elements);
    std::vector<Attribute>().swap(m_attributes);
    m_error.clear();
}

bool CMarkup::IsValid() const {
    return !m_elements.empty();
}

CMarkupNode CMarkup::GetRoot() const {
    // Elements are stored in document order, so the first one is the first
    // top-level element.
    return m_elements.empty() ? CMarkupNode() : CMarkupNode(this, 0);
}

const CDuiString& CMarkup::GetLastErrorMessage() const {
    return m_error;
}

// The bounds check turns kNone, or an index left from a larger document, into null. It cannot
// detect a node kept across a reload whose index is in range again: that node would silently name
// another element.
const CMarkup::Element* CMarkup::ElementAt(uint32_t index) const {
    return index < m_elements.size() ? &m_elements[index] : nullptr;
}

// ---------------------------------------------------------------------------
// CMarkupNode

CMarkupNode::CMarkupNode() : m_owner(nullptr), m_index(CMarkup::kNone) {}

CMarkupNode::CMarkupNode(const CMarkup* owner, uint32_t index) : m_owner(owner), m_index(index) {}

bool CMarkupNode::IsValid() const {
    return m_owner && m_owner->ElementAt(m_index);
}

CMarkupNode CMarkupNode::GetParent() const {
    const CMarkup::Element* e = m_owner ? m_owner->ElementAt(m_index) : nullptr;
    if (!e || e->parent == CMarkup::kNone) return CMarkupNode();
    return CMarkupNode(m_owner, e->parent);
}

// Top-level elements are linked as siblings too, so a walk from GetRoot reaches all of them.
CMarkupNode CMarkupNode::GetSibling() const {
    const CMarkup::Element* e = m_owner ? m_owner->ElementAt(m_index) : nullptr;
    if (!e || e->nextSibling == CMarkup::kNone) return CMarkupNode();
    return CMarkupNode(m_owner, e->nextSibling);
}

CMarkupNode CMarkupNode::GetChild() const {
    const CMarkup::Element* e = m_owner ? m_owner->ElementAt(m_index) : nullptr;
    if (!e || e->firstChild == CMarkup::kNone) return CMarkupNode();
    return CMarkupNode(m_owner, e->firstChild);
}

// Looks at direct children only. To visit further children of the same name, go on with GetSibling
// and compare names.
CMarkupNode CMarkupNode::GetChild(const wchar_t* name) const {
    if (!name) return CMarkupNode();
    for (CMarkupNode child = GetChild(); child.IsValid(); child = child.GetSibling()) {
        if (UiStrEqual(child.GetName(), name)) return child;
    }
    return CMarkupNode();
}

bool CMarkupNode::HasSiblings() const {
    return GetSibling().IsValid();
}

bool CMarkupNode::HasChildren() const {
    return GetChild().IsValid();
}

// The pointer leads into the document's own text, so copy the string if it must outlast a reload
// or Release.
const wchar_t* CMarkupNode::GetName() const {
    const CMarkup::Element* e = m_owner ? m_owner->ElementAt(m_index) : nullptr;
    return e ? &m_owner->m_text[e->name] : L"";
}

int CMarkupNode::GetAttributeCount() const {
    const CMarkup::Element* e = m_owner ? m_owner->ElementAt(m_index) : nullptr;
    return e ? static_cast<int>(e->attributeCount) : 0;
}

const wchar_t* CMarkupNode::GetAttributeName(int index) const {
    const CMarkup::Element* e = m_owner ? m_owner->ElementAt(m_index) : nullptr;
    // The range test matters because all elements share one attribute vector: an index too high
    // would read the next element's attributes. The negative test comes before the cast to
    // unsigned.
    if (!e || index < 0 || static_cast<uint32_t>(index) >= e->attributeCount) return L"";
    return &m_owner->m_text[m_owner->m_attributes[e->firstAttribute + index].name];
}

const wchar_t* CMarkupNode::GetAttributeValue(int index) const {
    const CMarkup::Element* e = m_owner ? m_owner->ElementAt(m_index) : nullptr;
    if (!e || index < 0 || static_cast<uint32_t>(index) >= e->attributeCount) return L"";
    return &m_owner->m_text[m_owner->m_attributes[e->firstAttribute + index].value];
}

// Null means the attribute is absent, while name="" yields an empty string. An attribute beyond
// the kMaxAttributes kept for an element also counts as absent.
const wchar_t* CMarkupNode::GetAttributeValue(const wchar_t* name) const {
    const CMarkup::Element* e = m_owner ? m_owner->ElementAt(m_index) : nullptr;
    if (!e || !name) return nullptr;
    for (uint32_t i = 0; i < e->attributeCount; ++i) {
        const CMarkup::Attribute& a = m_owner->m_attributes[e->firstAttribute + i];
        if (UiStrEqual(&m_owner->m_text[a.name], name)) return &m_owner->m_text[a.value];
    }
    return nullptr;
}

// True for an attribute with an empty value as well.
bool CMarkupNode::HasAttribute(const wchar_t* name) const {
    return GetAttributeValue(name) != nullptr;
}

bool CMarkupNode::HasAttributes() const {
    return GetAttributeCount() > 0;
}
