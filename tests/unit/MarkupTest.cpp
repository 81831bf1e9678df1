/*
 * Pins down which markup CMarkup accepts, what tree and attribute values it delivers, and what
 * state a failed load leaves. Most tests pass literal bytes through LoadBytes and read the result
 * back through CMarkupNode handles, often flattened to one string by Shape or ChildNames so that a
 * single comparison covers the structure. Failures are checked with ExpectEmpty, in several tests
 * on a document that already held a good tree, so that leftovers would show. Inputs with embedded
 * zero bytes are built with an explicit length, because a plain literal would end at the first
 * zero.
 */
#include "skin/core/Markup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Loads UTF-8 bytes from a buffer of exactly their size, so reading past the end is
// caught by the address sanitizer.
bool LoadBytes(CMarkup& doc, const std::string& bytes) {
    std::vector<unsigned char> copy(bytes.begin(), bytes.end());
    // Empty input is passed as a null pointer with size 0, so the empty-text cases exercise that
    // call as well.
    return doc.LoadFromMem(copy.empty() ? nullptr : copy.data(), copy.size());
}

// A document without a tree still hands out a root node. That node is invalid and its name is an
// empty string, not null, so callers can ask for it without a check.
void ExpectEmpty(const CMarkup& doc) {
    EXPECT_FALSE(doc.IsValid());
    EXPECT_FALSE(doc.GetRoot().IsValid());
    EXPECT_STREQ(L"", doc.GetRoot().GetName());
}

// Element names of a node's children, joined by spaces.
std::wstring ChildNames(const CMarkupNode& node) {
    std::wstring names;
    for (CMarkupNode c = node.GetChild(); c.IsValid(); c = c.GetSibling()) {
        if (!names.empty()) names += L' ';
        names += c.GetName();
    }
    return names;
}

// The whole tree in document order: name, then "(" children ")" when there are some.
std::wstring Shape(const CMarkupNode& node) {
    // Recurses once per level, so it is meant for shallow trees. For <a><b><c/></b><b/></a> it
    // gives "a(b(c) b)".
    std::wstring out = node.GetName();
    if (node.HasChildren()) {
        out += L'(';
        for (CMarkupNode c = node.GetChild(); c.IsValid(); c = c.GetSibling()) {
            out += Shape(c);
            // HasSiblings is true only while another element follows, which makes it the test for
            // a separator: no space is written before the closing parenthesis.
            if (c.HasSiblings()) out += L' ';
        }
        out += L')';
    }
    return out;
}

// The count must not be negative: it is multiplied into an unsigned size, so -1 would ask reserve
// for an enormous buffer. Zero gives an empty string.
std::wstring Repeat(const std::wstring& piece, int count) {
    std::wstring out;
    out.reserve(piece.size() * count);
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

std::string Repeat(const std::string& piece, int count) {
    std::string out;
    out.reserve(piece.size() * count);
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

// U+FEFF in UTF-8, three bytes. The array is zero-terminated, so it can be joined to strings and
// measured with strlen.
const char kBom[] = "\xEF\xBB\xBF";

}  // namespace

TEST(MarkupTest, BomNoBomAndWideTextReadTheSame) {
    const std::string body =
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n"
        "<Window size=\"58,54\" caption=\"0,0,0,30\">\r\n"
        "  <Font name=\"\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91\" size=\"12\"/>\r\n"
        "  <VerticalLayout bkimage=\"file='bg.bmp' corner='4,4,2,2'\"/>\r\n"
        "</Window>\r\n";
    const std::wstring wide =
        L"<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n"
        L"<Window size=\"58,54\" caption=\"0,0,0,30\">\r\n"
        L"  <Font name=\"\u5FAE\u8F6F\u96C5\u9ED1\" size=\"12\"/>\r\n"
        L"  <VerticalLayout bkimage=\"file='bg.bmp' corner='4,4,2,2'\"/>\r\n"
        L"</Window>\r\n";

    struct Case {
        const char* label;
        std::string bytes;  // empty: use the wide text
    } cases[] = {
        {"utf-8 with bom", kBom + body},
        {"utf-8 without bom", body},
        {"wide text", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CMarkup doc;
        // An empty byte string selects the wide-text entry point, which takes characters already
        // decoded. The other two cases go through the UTF-8 decoder.
        ASSERT_TRUE(c.bytes.empty() ? doc.Load(wide.c_str()) : LoadBytes(doc, c.bytes))
            << std::string(doc.GetLastErrorMessage().begin(), doc.GetLastErrorMessage().end());
        EXPECT_TRUE(doc.GetLastErrorMessage().empty());
        CMarkupNode root = doc.GetRoot();
        EXPECT_STREQ(L"Window", root.GetName());
        // The count is asserted before the first attribute is read by index, in the order written:
        // size is 0 and caption is 1.
        ASSERT_EQ(2, root.GetAttributeCount());
        EXPECT_STREQ(L"size", root.GetAttributeName(0));
        EXPECT_STREQ(L"58,54", root.GetAttributeValue(0));
        EXPECT_STREQ(L"0,0,0,30", root.GetAttributeValue(L"caption"));
        EXPECT_EQ(L"Font VerticalLayout", ChildNames(root));
        EXPECT_STREQ(L"\u5FAE\u8F6F\u96C5\u9ED1", root.GetChild(L"Font").GetAttributeValue(L"name"));
        EXPECT_STREQ(L"file='bg.bmp' corner='4,4,2,2'",
                     root.GetChild(L"VerticalLayout").GetAttributeValue(L"bkimage"));
    }
}

TEST(MarkupTest, PlainAsciiWithAndWithoutBomAgree) {
    const std::string body = "<Window><WebBrowser name=\"WebBrowser\" autonavi=\"true\"/></Window>";
    for (const std::string& bytes : {body, kBom + body}) {
        // The two inputs differ only by the mark, so their sizes, three apart, are enough to tell
        // which one failed.
        SCOPED_TRACE(bytes.size());
        CMarkup doc;
        ASSERT_TRUE(LoadBytes(doc, bytes));
        CMarkupNode browser = doc.GetRoot().GetChild();
        EXPECT_STREQ(L"WebBrowser", browser.GetName());
        EXPECT_STREQ(L"WebBrowser", browser.GetAttributeValue(L"name"));
        EXPECT_STREQ(L"true", browser.GetAttributeValue(L"autonavi"));
    }
}

TEST(MarkupTest, OnlyOneLeadingBomIsDropped) {
    CMarkup doc;
    // A second mark is U+FEFF text before the root, ignored like any text there.
    ASSERT_TRUE(LoadBytes(doc, std::string(kBom) + kBom + "<a/>"));
    EXPECT_STREQ(L"a", doc.GetRoot().GetName());
    // Inside a value the mark is an ordinary character and is kept.
    ASSERT_TRUE(LoadBytes(doc, std::string("<a v=\"") + kBom + "x\"/>"));
    // The three mark bytes inside the value decode to one wide character, followed by x. Dropping
    // marks anywhere but at the very start of the input would lose it.
    const wchar_t expected[] = {static_cast<wchar_t>(0xFEFF), L'x', 0};
    EXPECT_STREQ(expected, doc.GetRoot().GetAttributeValue(L"v"));
}

TEST(MarkupTest, DeclarationsAndCommentsAreSkippedAnywhere) {
    // A comment ends only at "-->", so the element, the lone "--" and the ">" inside one are
    // skipped with it. An instruction ends only at "?>", which is why "a > b" does not close it.
    // "<!---->" is the shortest complete comment.
    const std::string text =
        "<?xml version=\"1.0\"?><!-- before --><?other a > b ?>\r\n"
        "<Root>"
        "<!-- <Hidden name=\"officialbtn\"/> -- with > inside -->"
        "<A><?pi inside?><B/><!----><C></C></A>"
        "text <!-- between --> more text"
        "<D><!--<E/>--></D>"
        "<?tail?>"
        "</Root>\r\n"
        "<!-- after --><?after?>\r\n";
    CMarkup doc;
    ASSERT_TRUE(LoadBytes(doc, text));
    // Hidden and E stand inside comments, so neither becomes a node, and D is left without
    // children. Text between the elements leaves no trace in the tree either.
    EXPECT_EQ(L"Root(A(B C) D)", Shape(doc.GetRoot()));
    EXPECT_FALSE(doc.GetRoot().GetChild(L"Hidden").IsValid());
    EXPECT_FALSE(doc.GetRoot().GetChild(L"D").HasChildren());
}

TEST(MarkupTest, UnterminatedCommentOrInstructionFails) {
    // Some cases break off after a complete root, so having found an element is not enough: the
    // rest of the input must be well formed too. In "<?>" the one question mark cannot both open
    // and close the instruction.
    const char* cases[] = {
        "<a/><!-- open",
        "<!-- -- > <a/>",
        "<a><!-- --></a><!--",
        "<a><!-- x --</a>",
        "<a/><?xml",
        "<?xml version=\"1.0\" ><a/>",
        "<a><? ></a>",
        "<!-->",  // the opening dashes do not close it
        "<?>",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        CMarkup doc;
        EXPECT_FALSE(LoadBytes(doc, text));
        ExpectEmpty(doc);
        EXPECT_FALSE(doc.GetLastErrorMessage().empty());
    }
}

TEST(MarkupTest, AttributeValuesKeepTextAndDecodeOnlyPredefinedEntities) {
    // Decoding is a single pass over the value: "&amp;lt;" gives "&lt;" and is not decoded again.
    // In "&&amp;;" the first ampersand starts no entity and stays, the entity gives the second,
    // and the last semicolon is plain text. Numeric references, unknown names, other letter case
    // and a missing semicolon leave the text as written. White space is not trimmed or folded.
    struct Case {
        const char* written;
        const wchar_t* delivered;
    } cases[] = {
        {"&amp;&lt;&gt;&quot;&apos;", L"&<>\"'"},
        {"file=&apos;a.png&apos; source=&apos;0,0,38,18&apos;", L"file='a.png' source='0,0,38,18'"},
        {"a&b", L"a&b"},
        {"&#65;&#x41;", L"&#65;&#x41;"},
        {"&foo;", L"&foo;"},
        {"&amp", L"&amp"},
        {"&AMP;", L"&AMP;"},
        {"&&amp;;", L"&&;"},
        {"&amp;lt;", L"&lt;"},
        {"x&", L"x&"},
        {"&apos", L"&apos"},
        {"  a \r\n\tb  ", L"  a \r\n\tb  "},
        {"", L""},
        {"<b>text</b> 'single' > <", L"<b>text</b> 'single' > <"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        CMarkup doc;
        // The second attribute shows that the value ended at its own quote. An unfinished "&amp"
        // must not search past that quote for its semicolon.
        ASSERT_TRUE(LoadBytes(doc, std::string("<a v=\"") + c.written + "\" w=\"end\"/>"));
        EXPECT_STREQ(c.delivered, doc.GetRoot().GetAttributeValue(L"v"));
        EXPECT_STREQ(L"end", doc.GetRoot().GetAttributeValue(L"w"));
    }
}

TEST(MarkupTest, AcceptedSyntaxVariants) {
    // White space is allowed around "=", before the end of a tag and after the name in an end tag.
    // Names may start with a digit and may hold colons, underscores and characters beyond ASCII.
    struct Case {
        const char* text;
        const wchar_t* shape;
        int rootAttributes;
    } cases[] = {
        {"<a/>", L"a", 0},
        {"<a />", L"a", 0},
        {"<a\r\n\t/>", L"a", 0},
        {"<a></a>", L"a", 0},
        {"<a></a \r\n>", L"a", 0},
        {"<a b = \"1\"\tc\r\n=\r\n\"2\"/>", L"a", 2},
        {"<a b=\"1\"/>", L"a", 1},
        {"<a b=\"1\" ></a>", L"a", 1},
        {"<Ns:Name_2 x:y_z=\"\"/>", L"Ns:Name_2", 1},
        {"<1st/>", L"1st", 0},
        {"<\xE7\xAA\x97\xE5\x8F\xA3/>", L"\u7A97\u53E3", 0},
        {"<a>some text & more > text<b/>tail</a>", L"a(b)", 0},
        {"  \r\n\t<a/>  \r\n", L"a", 0},
        {"<a><b><c/></b><b/></a>", L"a(b(c) b)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CMarkup doc;
        ASSERT_TRUE(LoadBytes(doc, c.text))
            << std::string(doc.GetLastErrorMessage().begin(), doc.GetLastErrorMessage().end());
        EXPECT_EQ(c.shape, Shape(doc.GetRoot()));
        EXPECT_EQ(c.rootAttributes, doc.GetRoot().GetAttributeCount());
    }
}

TEST(MarkupTest, SyntaxErrorsFailAndEmptyAPreviouslyLoadedDocument) {
    // Held as std::string because the last two contain a zero byte: "<\0a/>" is 5 bytes and "<a
    // \0b=\"1\"/>" is 11. The others cover input without an element, single-quoted or unquoted
    // values, attributes not separated by white space, end tags that differ in case or length,
    // unclosed elements, and names holding "-" or ".". DOCTYPE and CDATA are rejected rather than
    // skipped.
    const std::string cases[] = {
        "",
        "   \r\n",
        "<!-- only a comment -->",
        "<?xml version=\"1.0\"?>",
        "<a b='1'/>",
        "<a b=\"1\" c='2'/>",
        "<a b/>",
        "<a b \"1\"/>",
        "<a b=/>",
        "<a b=1/>",
        "<a b=\"1/>",
        "<a b=\"1\"c=\"2\"/>",
        "<a b=\"1\"/ >",
        "<a></b>",
        "<Window></window>",
        "<a></ab>",
        "<ab></a>",
        "<a><b></a></b>",
        "<a></a x>",
        "<a></a",
        "<a>",
        "<a><b/>",
        "<a",
        "<a b=\"1\"",
        "< a/>",
        "<>",
        "</a>",
        "<a/></a>",
        "<a></ a>",
        "<!DOCTYPE a><a/>",
        "<a-b/>",
        "<a b.c=\"1\"/>",
        "<a><![CDATA[x]]></a>",
        std::string("<\0a/>", 5),
        std::string("<a \0b=\"1\"/>", 11),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        CMarkup doc;
        // A good tree is loaded first, so the checks below fail if a broken load keeps the old
        // content instead of discarding it.
        ASSERT_TRUE(LoadBytes(doc, "<good attr=\"1\"><child/></good>"));
        ASSERT_TRUE(doc.IsValid());
        EXPECT_FALSE(LoadBytes(doc, text));
        ExpectEmpty(doc);
        EXPECT_FALSE(doc.GetLastErrorMessage().empty());
    }
}

// Text outside the elements reads as if it were not there, like text between them.
TEST(MarkupTest, TextOutsideTheElementsIsIgnored) {
    const std::string root = "<root a=\"1\"><child/></root>";
    // Outside a tag, ">", "/", "&", "]]>" and a zero byte are plain text; only "<" begins markup.
    const std::string cases[] = {
        "x" + root,
        root + "x",
        "stray > text / " + root + " & more &amp; text",
        root + "text<second/>tail",
        std::string("<?xml version=\"1.0\"?>\r\n.") + root,
        root + std::string("\0", 1),
        "]]>" + root + "-->",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        CMarkup doc;
        ASSERT_TRUE(LoadBytes(doc, text)) << std::string(doc.GetLastErrorMessage().begin(),
                                                         doc.GetLastErrorMessage().end());
        // Shape starts at the first top-level element, so the <second/> in one of the cases, a
        // sibling of the root, does not appear here.
        EXPECT_EQ(L"root(child)", Shape(doc.GetRoot()));
        EXPECT_STREQ(L"1", doc.GetRoot().GetAttributeValue(L"a"));
    }
    // Text alone is still no document, and markup after the text is still read.
    CMarkup doc;
    EXPECT_FALSE(LoadBytes(doc, "just text"));
    // The text is skipped, but the end tag after it has nothing to close.
    EXPECT_FALSE(LoadBytes(doc, "text</a>"));
}

TEST(MarkupTest, ErrorMessageSaysWhere) {
    CMarkup doc;
    ASSERT_FALSE(LoadBytes(doc, "<a>\r\n  <b>\r\n  </c>\r\n</a>"));
    const std::wstring message = doc.GetLastErrorMessage();
    // The position is that of the wrong name, not of its tag. <a>, the line break and two spaces
    // take 7 characters, <b> with its break and indent another 7, and "</" two more, so c is at
    // offset 16 counted from 0.
    EXPECT_NE(std::wstring::npos, message.find(L"offset 16")) << std::string(message.begin(), message.end());
    // Lines and columns count from 1, and a CR LF pair is one line break: two spaces and "</" fill
    // columns 1 to 4.
    EXPECT_NE(std::wstring::npos, message.find(L"line 3, column 5")) << std::string(message.begin(), message.end());
}

TEST(MarkupTest, SuccessfulLoadClearsTheErrorAndReleaseEmpties) {
    CMarkup doc;
    ASSERT_FALSE(LoadBytes(doc, "<a>"));
    ASSERT_FALSE(doc.GetLastErrorMessage().empty());
    ASSERT_TRUE(LoadBytes(doc, "<b/>"));
    EXPECT_TRUE(doc.GetLastErrorMessage().empty());
    EXPECT_STREQ(L"b", doc.GetRoot().GetName());
    ASSERT_TRUE(doc.Load(L"<c><d/></c>"));
    EXPECT_EQ(L"c(d)", Shape(doc.GetRoot()));
    doc.Release();
    ExpectEmpty(doc);
    // A null pointer is a failed load, not a crash, for both entry points, and the released
    // document stays empty.
    EXPECT_FALSE(doc.Load(nullptr));
    EXPECT_FALSE(doc.LoadFromMem(nullptr, 0));
    ExpectEmpty(doc);
}

TEST(MarkupTest, OnlyTheFirstSixtyFourAttributesAreKept) {
    std::string text = "<a";
    // Writes attr0 to attr69, each with its own value, so a shifted or overwritten slot would be
    // noticed.
    for (int i = 0; i < 70; ++i) text += " attr" + std::to_string(i) + "=\"v" + std::to_string(i) + "\"";
    text += "><b/></a>";
    CMarkup doc;
    ASSERT_TRUE(LoadBytes(doc, text));
    CMarkupNode a = doc.GetRoot();
    ASSERT_EQ(CMarkup::kMaxAttributes, a.GetAttributeCount());
    for (int i = 0; i < CMarkup::kMaxAttributes; ++i) {
        SCOPED_TRACE(i);
        const std::wstring name = L"attr" + std::to_wstring(i);
        EXPECT_EQ(name, a.GetAttributeName(i));
        EXPECT_EQ(L"v" + std::to_wstring(i), a.GetAttributeValue(i));
        EXPECT_EQ(L"v" + std::to_wstring(i), a.GetAttributeValue(name.c_str()));
    }
    // A lookup by name tells a missing attribute by null, while a lookup by index beyond the count
    // gives an empty string. Callers of the first form have to check before using the result.
    EXPECT_EQ(nullptr, a.GetAttributeValue(L"attr64"));
    EXPECT_FALSE(a.HasAttribute(L"attr69"));
    EXPECT_STREQ(L"", a.GetAttributeName(64));
    EXPECT_STREQ(L"", a.GetAttributeValue(64));
    // The element after the dropped attributes is still read, with its own attributes.
    EXPECT_STREQ(L"b", a.GetChild().GetName());
    EXPECT_FALSE(a.GetChild().HasAttributes());

    // Dropped attributes are still checked for syntax.
    std::string broken = "<a";
    // The single-quoted value belongs to attribute 67, beyond the 64 that are kept, and must still
    // make the load fail.
    for (int i = 0; i < 70; ++i) broken += " attr" + std::to_string(i) + (i == 67 ? "='x'" : "=\"x\"");
    broken += "/>";
    EXPECT_FALSE(LoadBytes(doc, broken));
    ExpectEmpty(doc);
}

TEST(MarkupTest, NestingIsBoundedAndDeepInputFailsCleanly) {
    // Covers the exact limit and one level more, each with and without a self-closing innermost
    // element, since that form takes a level of its own. The last case lies far beyond the limit
    // and has to fail instead of using up the stack.
    struct Case {
        int levels;
        bool selfClosingInnermost;
        bool ok;
    } cases[] = {
        {CMarkup::kMaxDepth, false, true},
        {CMarkup::kMaxDepth, true, true},
        {CMarkup::kMaxDepth + 1, false, false},
        {CMarkup::kMaxDepth + 1, true, false},
        {100000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levels << (c.selfClosingInnermost ? " self-closing" : ""));
        std::string text;
        if (c.selfClosingInnermost) {
            // levels - 1 open elements around one self-closing element make exactly the requested
            // number of levels.
            text = Repeat(std::string("<n>"), c.levels - 1) + "<n/>" + Repeat(std::string("</n>"), c.levels - 1);
        } else {
            text = Repeat(std::string("<n>"), c.levels) + Repeat(std::string("</n>"), c.levels);
        }
        CMarkup doc;
        ASSERT_TRUE(LoadBytes(doc, "<previous/>"));
        EXPECT_EQ(c.ok, LoadBytes(doc, text));
        if (!c.ok) {
            ExpectEmpty(doc);
            continue;
        }
        // The root counts as level 1. The walk down uses child links and the one after it parent
        // links, and both must give the same number.
        int depth = 1;
        CMarkupNode deepest = doc.GetRoot();
        while (deepest.HasChildren()) {
            deepest = deepest.GetChild();
            ++depth;
        }
        EXPECT_EQ(c.levels, depth);
        int up = 0;
        // The parent of the root is an invalid node, which ends this loop after the root has been
        // counted.
        for (CMarkupNode n = deepest; n.IsValid(); n = n.GetParent()) ++up;
        EXPECT_EQ(c.levels, up);
    }
}

TEST(MarkupTest, Utf16DocumentFails) {
    // In all four byte orders a zero byte follows "<", and a name cannot start with one. The
    // explicit lengths keep the final zero of the little-endian forms.
    const std::string cases[] = {
        std::string("\xFF\xFE<\0a\0/\0>\0", 10),  // little endian with mark
        std::string("<\0a\0/\0>\0", 8),           // little endian without mark
        std::string("\xFE\xFF\0<\0a\0/\0>", 10),  // big endian with mark
        std::string("\0<\0a\0/\0>", 8),           // big endian without mark
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        CMarkup doc;
        EXPECT_FALSE(LoadBytes(doc, bytes));
        ExpectEmpty(doc);
    }
}

TEST(MarkupTest, NulIsAnOrdinaryCharacterOutsideNames) {
    CMarkup doc;
    // Ignored text inside an element may hold one.
    ASSERT_TRUE(LoadBytes(doc, std::string("<a>x\0y<b/></a>", 14)));
    EXPECT_EQ(L"a(b)", Shape(doc.GetRoot()));
    // Inside a value it is kept; C-string readers see the value end there.
    ASSERT_TRUE(LoadBytes(doc, std::string("<a v=\"x\0y\" w=\"z\"/>", 18)));
    EXPECT_STREQ(L"x", doc.GetRoot().GetAttributeValue(L"v"));
    // Finding w shows that parsing went on past the zero byte to the closing quote of v.
    EXPECT_STREQ(L"z", doc.GetRoot().GetAttributeValue(L"w"));
}

TEST(MarkupTest, DecodesUtf8ForThePlatformWideCharacter) {
    // With a 16-bit wchar_t, characters above U+FFFF arrive as a surrogate pair; with a wider one
    // they arrive as a single element. The expected texts are built to match.
    const bool utf16 = sizeof(wchar_t) == 2;
    const wchar_t fffd = static_cast<wchar_t>(0xFFFD);
    std::wstring emoji;  // U+1F600
    if (utf16) {
        // 0x1F600 - 0x10000 is 0xF600. Its upper ten bits, 0x3D, are added to 0xD800 and its lower
        // ten, 0x200, to 0xDC00.
        emoji = {static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)};
    } else {
        const uint32_t cp = 0x1F600;
        emoji = std::wstring(1, static_cast<wchar_t>(cp));
    }
    std::wstring last;  // U+10FFFF
    if (utf16) {
        last = {static_cast<wchar_t>(0xDBFF), static_cast<wchar_t>(0xDFFF)};
    } else {
        const uint32_t cp = 0x10FFFF;
        last = std::wstring(1, static_cast<wchar_t>(cp));
    }

    // A sequence cut short gives one U+FFFD for the bytes that still formed a valid start, so E6
    // 96 counts once. Where the second byte is not allowed after the lead, each byte is replaced
    // by itself: E0 80 AF gives three. The byte that breaks a sequence is read afresh, which keeps
    // the z after F0 9F 98 and the valid character after a stray E6.
    struct Case {
        const char* label;
        std::string bytes;
        std::wstring text;
    } cases[] = {
        {"chinese font name", "\xE6\x96\xB0\xE5\xAE\x8B\xE4\xBD\x93", L"\u65B0\u5B8B\u4F53"},
        {"two-byte", "\xC3\xA9\xC2\x80", L"\u00E9\u0080"},
        {"four-byte", "a\xF0\x9F\x98\x80z", L"a" + emoji + L"z"},
        {"highest code point", "\xF4\x8F\xBF\xBF", last},
        {"last three-byte", "\xEF\xBF\xBF", std::wstring(1, static_cast<wchar_t>(0xFFFF))},
        {"lone continuation", "a\x80z", L"a" + std::wstring(1, fffd) + L"z"},
        {"invalid lead bytes", "\xFF\xFE\xF8", std::wstring(3, fffd)},
        {"overlong two-byte", "\xC0\xAF", std::wstring(2, fffd)},
        {"overlong three-byte", "\xE0\x80\xAF", std::wstring(3, fffd)},
        {"encoded surrogate", "\xED\xA0\x80", std::wstring(3, fffd)},
        {"past U+10FFFF", "\xF4\x90\x80\x80", std::wstring(4, fffd)},
        {"truncated three-byte", "\xE6\x96", std::wstring(1, fffd)},
        {"truncated then ascii", "\xF0\x9F\x98z", std::wstring(1, fffd) + L"z"},
        {"truncated then valid", "\xE6\xE6\x96\xB0", std::wstring(1, fffd) + L"\u65B0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CMarkup doc;
        // The closing quote directly follows the tested bytes, so a truncated sequence must not
        // swallow it.
        ASSERT_TRUE(LoadBytes(doc, "<Font name=\"" + c.bytes + "\"/>"));
        EXPECT_EQ(c.text, std::wstring(doc.GetRoot().GetAttributeValue(L"name")));
    }
}

TEST(MarkupTest, TreeNavigation) {
    CMarkup doc;
    ASSERT_TRUE(LoadBytes(doc,
                          "<root k=\"1\" k=\"2\">"
                          "<item id=\"a\"><sub id=\"a1\"/></item>"
                          "<other/>"
                          "<item id=\"b\"/>"
                          "</root>"
                          "<second/>"));
    CMarkupNode root = doc.GetRoot();
    ASSERT_STREQ(L"root", root.GetName());
    EXPECT_FALSE(root.GetParent().IsValid());
    EXPECT_STREQ(L"1", root.GetAttributeValue(L"k"));  // the first of duplicates
    // Both duplicates are stored and counted; only the lookup by name stops at the first.
    EXPECT_EQ(2, root.GetAttributeCount());
    // Further top-level elements follow the root as siblings.
    EXPECT_TRUE(root.HasSiblings());
    EXPECT_STREQ(L"second", root.GetSibling().GetName());
    EXPECT_FALSE(root.GetSibling().HasSiblings());

    EXPECT_EQ(L"item other item", ChildNames(root));
    // Two children are called item, and the lookup by name returns the first in document order.
    CMarkupNode first = root.GetChild(L"item");
    EXPECT_STREQ(L"a", first.GetAttributeValue(L"id"));
    EXPECT_TRUE(first.HasChildren());
    EXPECT_STREQ(L"a1", first.GetChild(L"sub").GetAttributeValue(L"id"));
    EXPECT_STREQ(L"root", first.GetParent().GetName());
    EXPECT_STREQ(L"item", first.GetChild().GetParent().GetName());
    EXPECT_STREQ(L"b", first.GetSibling().GetSibling().GetAttributeValue(L"id"));
    EXPECT_FALSE(first.GetSibling().GetSibling().HasSiblings());
    EXPECT_FALSE(first.GetSibling().HasChildren());

    // Names are matched exactly and only among direct children.
    struct Miss {
        // sub exists, but one level deeper. The others differ from item in case or length, and an
        // empty or null name matches nothing.
        const wchar_t* name;
    } misses[] = {{L"sub"}, {L"Item"}, {L"ite"}, {L"items"}, {L""}, {nullptr}};
    for (const Miss& m : misses) {
        SCOPED_TRACE(m.name ? m.name : L"(null)");
        EXPECT_FALSE(root.GetChild(m.name).IsValid());
    }
    EXPECT_EQ(nullptr, root.GetAttributeValue(L"K"));
    EXPECT_EQ(nullptr, root.GetAttributeValue(static_cast<const wchar_t*>(nullptr)));
    EXPECT_FALSE(root.HasAttribute(L"id"));
    EXPECT_FALSE(root.GetChild(L"other").HasAttributes());
    EXPECT_STREQ(L"", root.GetAttributeName(-1));
    // The valid indexes are 0 and 1, so -1 and 2 lie just outside on either side.
    EXPECT_STREQ(L"", root.GetAttributeValue(2));
}

TEST(MarkupTest, InvalidNodeAnswersEmpty) {
    CMarkupNode none;
    CMarkup empty;
    // Covers a node that never had a document, the root of a document never loaded, and nodes
    // reached from an invalid one. Because they all answer alike, navigation calls can be chained
    // and checked once at the end.
    CMarkupNode nodes[] = {none, empty.GetRoot(), none.GetChild(), none.GetParent()};
    for (const CMarkupNode& n : nodes) {
        EXPECT_FALSE(n.IsValid());
        EXPECT_STREQ(L"", n.GetName());
        EXPECT_FALSE(n.GetParent().IsValid());
        EXPECT_FALSE(n.GetSibling().IsValid());
        EXPECT_FALSE(n.GetChild().IsValid());
        EXPECT_FALSE(n.GetChild(L"a").IsValid());
        EXPECT_FALSE(n.HasSiblings());
        EXPECT_FALSE(n.HasChildren());
        EXPECT_EQ(0, n.GetAttributeCount());
        EXPECT_STREQ(L"", n.GetAttributeName(0));
        EXPECT_STREQ(L"", n.GetAttributeValue(0));
        // The one answer here that is null rather than empty, so chained calls ending in a lookup
        // by name still need a check.
        EXPECT_EQ(nullptr, n.GetAttributeValue(L"a"));
        EXPECT_FALSE(n.HasAttribute(L"a"));
        EXPECT_FALSE(n.HasAttributes());
    }
}

TEST(MarkupTest, EveryTruncationOfADocumentFailsOrReadsWhole) {
    // Cutting at every byte also splits the mark, the entity, the comments and the three- and
    // four-byte characters, so each unfinished construct is met at the end of the input.
    const std::string body =
        "<?xml version=\"1.0\"?>\r\n"
        "<Window size=\"10,20\"><!-- c --><Label text=\"&amp;\xE6\x96\xB0\xF0\x9F\x98\x80\"/>"
        "</Window>";
    const std::string full = kBom + body + "\r\n<!-- x -->";
    // The size of the mark is added because the cut lengths count it too. One byte less leaves the
    // end tag of Window open.
    const size_t rootEnd = std::strlen(kBom) + body.size();
    for (size_t length = 0; length <= full.size(); ++length) {
        SCOPED_TRACE(length);
        CMarkup doc;
        ASSERT_TRUE(LoadBytes(doc, "<previous/>"));
        // Whole root, optionally followed by the blank line; or the whole file.
        const bool expected = (length >= rootEnd && length <= rootEnd + 2) || length == full.size();
        ASSERT_EQ(expected, LoadBytes(doc, full.substr(0, length)));
        if (!expected) {
            ExpectEmpty(doc);
            continue;
        }
        EXPECT_EQ(L"Window(Label)", Shape(doc.GetRoot()));
        EXPECT_STREQ(L"10,20", doc.GetRoot().GetAttributeValue(L"size"));
        const std::wstring text = doc.GetRoot().GetChild(L"Label").GetAttributeValue(L"text");
        // The ampersand and the Chinese character take one element each. The emoji after them
        // takes one or two depending on wchar_t, so only the first two elements are compared.
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(L"&\u65B0", text.substr(0, 2));
    }
}

TEST(MarkupTest, LargeInputsParseInOnePass) {
    // Shapes that would expose quadratic work: many siblings, a huge comment, a huge
    // value full of ampersands, long names in matching end tags.
    const int siblings = 200000;
    // Searching for the end of the sibling chain on each append would make this quadratic. No time
    // limit is asserted here, so such a change would show as a very slow run, not as a failed
    // check.
    const std::string flat = "<r>" + Repeat(std::string("<i a=\"1\"/>"), siblings) + "</r>";
    CMarkup doc;
    ASSERT_TRUE(LoadBytes(doc, flat));
    int count = 0;
    for (CMarkupNode n = doc.GetRoot().GetChild(); n.IsValid(); n = n.GetSibling()) ++count;
    EXPECT_EQ(siblings, count);

    // The comment body is full of dashes and ">" but never holds "-->", so its end is found only
    // after 3.6 million characters.
    const std::string comment = "<!--" + Repeat(std::string("- -- >"), 600000) + "--><r/>";
    ASSERT_TRUE(LoadBytes(doc, comment));
    EXPECT_STREQ(L"r", doc.GetRoot().GetName());

    // Half of the ampersands begin an entity and half do not. Each "&amp;&x" becomes "&&x", so
    // looking ahead through the rest of the value for a semicolon at each one would be costly.
    const std::string value = "<r v=\"" + Repeat(std::string("&amp;&x"), 500000) + "\"/>";
    ASSERT_TRUE(LoadBytes(doc, value));
    const std::wstring decoded = doc.GetRoot().GetAttributeValue(L"v");
    EXPECT_EQ(Repeat(std::wstring(L"&&x"), 500000), decoded);

    // The names are 1048576 characters long, which would expose a fixed-size name buffer as well
    // as repeated comparing or copying.
    const std::string name(1 << 20, 'n');
    ASSERT_TRUE(LoadBytes(doc, "<" + name + "><" + name + "/></" + name + ">"));
    EXPECT_EQ(name.size(), std::wcslen(doc.GetRoot().GetChild().GetName()));
}
