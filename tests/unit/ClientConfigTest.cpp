/*
 * Pins how a client configuration document becomes a CMicroClientConfig, working outwards from
 * reading four numbers to storing one key, loading whole documents and finally loading the shipped
 * one. The document tests go through LoadFrom, which uses a new CMarkup and a new config for each
 * load, so no case sees values left by another. A setting that a document does not supply is
 * therefore expected at its default, an empty string or a zero rectangle. The last test opens the
 * file named by the ORVANTA_SHIPPED_CONFIG macro, which the build has to define.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/BossKey.h"
#include "client/ClientConfig.h"
#include "client/NavigationPolicy.h"
#include "skin/core/UiUrl.h"

namespace {

std::string Utf8Doc(const std::string& body) {
    // The escape \xBF ends at "<" only because that is no hex digit; a body text starting with a
    // to f right after it would be swallowed into the escape.
    return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n" + body;
}

// Hands back only the config, so a document that fails to load shows up as fields still at their
// defaults, not as an error.
CMicroClientConfig LoadFrom(const std::string& bytes) {
    CMicroClientConfig cfg;
    CMarkup doc;
    // The length is passed along with the pointer, so bytes after an embedded null, as in the
    // UTF-16 case, are still part of the input.
    LoadClientConfigFromBytes(doc, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), cfg);
    return cfg;
}

UiRect R(int l, int t, int r, int b) {
    return UiRect{l, t, r, b};
}

struct RectCase {
    const wchar_t* text;
    UiRect expected;
};

TEST(ParseRect, SeparatorsSignsAndMissingNumbers) {
    // One character is skipped after each number, whatever it is. In "1 ,2,3,4" that is the space
    // after 1; the comma then yields no number and counts as 0, is itself skipped, and 2 and 3
    // fill the last two places, leaving 4 unread. Values beyond 32 bits stop at the nearest limit
    // instead of wrapping.
    const RectCase cases[] = {
        {L"565,276,685,318", R(565, 276, 685, 318)},
        {L"1;2;3;4", R(1, 2, 3, 4)},
        {L"1, 2, 3, 4", R(1, 2, 3, 4)},             // the space after a separator is white space
        {L"1,\u30002,\u00A03,\v4", R(1, 2, 3, 4)},  // so are the ideographic and no-break spaces
        {L"1 ,2,3,4", R(1, 0, 2, 3)},               // the space is the separator; "," gives 0
        {L"1,2,3,4,5", R(1, 2, 3, 4)},
        {L"-5,+7,8,9", R(-5, 7, 8, 9)},
        {L"1,2", R(1, 2, 0, 0)},  // reading stops at the end of the value
        {L"1,2,", R(1, 2, 0, 0)},
        {L"", R(0, 0, 0, 0)},
        {L"a,b,c,d", R(0, 0, 0, 0)},
        {L"9999999999,-9999999999,0,0", R(INT32_MAX, INT32_MIN, 0, 0)},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        // Starting at -1 shows that all four fields get written: "1,2" must turn right and bottom
        // into 0, not leave them as they were.
        UiRect rc = R(-1, -1, -1, -1);
        ParseRect(c.text, rc);
        EXPECT_EQ(rc, c.expected);
    }
}

TEST(ClientConfig, SetValueStoresByExactKey) {
    CMicroClientConfig cfg;
    cfg.SetValue(L"loginFrameSize", L"1158,730");
    cfg.SetValue(L"miniRect", L"933,218,980,268");
    cfg.SetValue(L"clientName", L"  Orvanta  ");
    cfg.SetValue(L"gameHosts", L" a.example, .b.example ");
    cfg.SetValue(L"crashReportURL", L" https://reports.example/c ");
    cfg.SetValue(L"bossKey", L" Ctrl + Alt+Q");
    // The misspelt keys come after the right ones on purpose: a lookup that ignored case would
    // overwrite the values already stored, and the checks below would see "Alt+W" or "x".
    cfg.SetValue(L"BossKey", L"Alt+W");     // case differs: not a key
    cfg.SetValue(L"GameHosts", L"x");       // case differs: not a key
    cfg.SetValue(L"CrashReportUrl", L"x");  // case differs: not a key
    cfg.SetValue(L"LoginURL", L"x");        // case differs: not a key
    cfg.SetValue(L"unknown", L"1,2,3,4");
    EXPECT_EQ(cfg.loginFrameSize, (UiSize{1158, 730}));
    EXPECT_EQ(cfg.miniRect, R(933, 218, 980, 268));
    EXPECT_EQ(cfg.clientName, L"  Orvanta  ");  // nothing trimmed
    EXPECT_EQ(cfg.gameHosts, L" a.example, .b.example ");
    EXPECT_EQ(cfg.crashReportURL, L" https://reports.example/c ");
    EXPECT_EQ(cfg.bossKey, L" Ctrl + Alt+Q");  // as written; the boss key reads it
    EXPECT_TRUE(cfg.loginURL.empty());
    // Setting a key again replaces the whole value. With one number given, the height drops to 0
    // instead of keeping the earlier 730.
    cfg.SetValue(L"loginFrameSize", L"640");
    EXPECT_EQ(cfg.loginFrameSize, (UiSize{640, 0}));
}

// One row per document: what it sets, and what must stay at its default.
struct DocCase {
    const char* name;
    // A std::string rather than a pointer, because the UTF-16 row contains null bytes and needs
    // its length of 16 given: 2 for the byte order mark and 14 for seven characters.
    std::string bytes;
    const wchar_t* clientName;
    const wchar_t* loginURL;
    UiRect loginWebRect;
};

TEST(ClientConfig, DocumentCases) {
    // Settings are direct children of the root, whatever the root is called, and "value" has to be
    // their first attribute. In the row that is not well formed, clientName stands before the
    // broken tag and is still not taken, so a loader that stored settings while still parsing
    // would fail here.
    const DocCase cases[] = {
        {"plain",
         Utf8Doc("<microClient>\r\n<clientName value=\"Orvanta\" />\r\n"
                 "<loginWebRect value=\"570,275,1052,640\"/></microClient>\r\n"),
         L"Orvanta", L"", R(570, 275, 1052, 640)},
        {"stray characters before and after the root",
         Utf8Doc("x<microClient><clientName value=\"Orvanta\" /></microClient>\r\ny"), L"Orvanta", L"", R(0, 0, 0, 0)},
        {"no BOM, other root name", "<settings><clientName value=\"A\"/></settings>", L"A", L"", R(0, 0, 0, 0)},
        {"first attribute not value", "<m><loginURL id=\"1\" value=\"u\"/><clientName value=\"A\"/></m>", L"A", L"",
         R(0, 0, 0, 0)},
        {"capital key", "<m><LoginURL value=\"u\"/></m>", L"", L"", R(0, 0, 0, 0)},
        {"capital Value", "<m><loginURL Value=\"u\"/></m>", L"", L"", R(0, 0, 0, 0)},
        {"no attribute", "<m><loginURL/><loginURL>u</loginURL></m>", L"", L"", R(0, 0, 0, 0)},
        {"last one wins", "<m><clientName value=\"A\"/><clientName value=\"B\"/></m>", L"B", L"", R(0, 0, 0, 0)},
        {"nested not read", "<m><group><clientName value=\"A\"/></group></m>", L"", L"", R(0, 0, 0, 0)},
        {"extra attributes, children and text ignored",
         "<m><loginURL value=\"a/client\" note=\"x\">text<child value=\"y\"/></loginURL></m>", L"", L"a/client",
         R(0, 0, 0, 0)},
        {"comments and declarations between settings",
         "<!-- c --><m><!-- <clientName value=\"X\"/> --><?pi x?><clientName value=\"A\"/></m><!-- end -->", L"A", L"",
         R(0, 0, 0, 0)},
        {"empty value", "<m><clientName value=\"A\"/><clientName value=\"\"/></m>", L"", L"", R(0, 0, 0, 0)},
        {"entities", "<m><loginURL value=\"a?x=1&amp;y=&quot;2&quot;&z\"/></m>", L"", L"a?x=1&y=\"2\"&z",
         R(0, 0, 0, 0)},
        {"not well formed: nothing at all is taken",
         "<m><clientName value=\"A\"/><loginWebRect value=\"1,2,3,4\"/><broken></m>", L"", L"", R(0, 0, 0, 0)},
        {"single-quoted value fails the document", "<m><clientName value=\"A\"/><loginURL value='u'/></m>", L"", L"",
         R(0, 0, 0, 0)},
        {"UTF-16 document", std::string("\xFF\xFE<\0m\0>\0<\0/\0m\0>\0", 16), L"", L"", R(0, 0, 0, 0)},
        {"empty", "", L"", L"", R(0, 0, 0, 0)},
        {"Chinese title", "<m><clientName value=\"\xE5\xBE\xAE\xE7\xAB\xAF\"/></m>", L"\u5FAE\u7AEF", L"",
         R(0, 0, 0, 0)},
    };
    for (const DocCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMicroClientConfig cfg = LoadFrom(c.bytes);
        EXPECT_EQ(cfg.clientName, c.clientName);
        EXPECT_EQ(cfg.loginURL, c.loginURL);
        EXPECT_EQ(cfg.loginWebRect, c.loginWebRect);
    }
}

TEST(ClientConfig, ShippedDocumentGivesTheShippedSettings) {
    // Binary mode keeps line ends as they are stored; in text mode Windows would turn CRLF into LF
    // and the check for "\r\n" below would fail.
    std::ifstream in(ORVANTA_SHIPPED_CONFIG, std::ios::binary);
    ASSERT_TRUE(in) << ORVANTA_SHIPPED_CONFIG;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);

    CMicroClientConfig cfg = LoadFrom(bytes);
    EXPECT_EQ(cfg.officialRect, R(565, 276, 685, 318));
    EXPECT_EQ(cfg.forumRect, R(687, 276, 807, 318));
    EXPECT_EQ(cfg.supportRect, R(809, 276, 929, 318));
    EXPECT_EQ(cfg.rechargeRect, R(930, 276, 1050, 318));
    EXPECT_EQ(cfg.loginFrameSize, (UiSize{1158, 730}));
    EXPECT_EQ(cfg.loginWebRect, R(570, 275, 1052, 640));
    EXPECT_EQ(cfg.miniRect, R(933, 218, 980, 268));
    EXPECT_EQ(cfg.closeRect, R(981, 218, 1041, 268));
    EXPECT_EQ(cfg.playGamekeyWord, L"client=");
    EXPECT_EQ(cfg.clientName, L"Orvanta");
    // The login page carries the player's password: https, ending in /client.
    ASSERT_GT(cfg.loginURL.size(), 15u);
    EXPECT_EQ(cfg.loginURL.substr(0, 8), L"https://");
    EXPECT_EQ(cfg.loginURL.substr(cfg.loginURL.size() - 7), L"/client");
    // Hand-offs go only to the game's own host, the one the login page is on.
    EXPECT_TRUE(HostListed(UiUrlHost(cfg.loginURL), cfg.gameHosts)) << "gameHosts names the login page's host";
    // The counterpart to the check above, which a HostListed that accepts every host would also
    // pass.
    EXPECT_FALSE(HostListed(L"evil.example", cfg.gameHosts));
    // Nothing is ever offered for sending unless the build names a collector.
    EXPECT_TRUE(cfg.crashReportURL.empty());
    // A boss key the player can use out of the box.
    EXPECT_EQ(HotKeyText(ParseHotKey(cfg.bossKey)), L"Alt+Q");
}

}  // namespace
