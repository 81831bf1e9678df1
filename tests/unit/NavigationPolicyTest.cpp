// The navigation policy: where a page may go, which login navigations hand the game
// over and with which address, and which new windows open in the default browser.
#include <gtest/gtest.h>

#include <string>

#include "client/NavigationPolicy.h"
#include "tests/support/Narrow.h"

using testsupport::Narrow;

namespace {

// Runs tables of addresses through the policy's functions and compares each answer with the one
// its row states. The tests before the last keep their own table and loop, and nothing is shared
// between them, so they may run in any order and a row can be added on its own. A failed EXPECT
// does not end the loop, so one run reports every wrong row with its trace. The last test goes
// through the IUiPagePolicy interface instead and expects the answers that PageMayNavigate gives
// for such addresses.
TEST(PageMayNavigate, WebPagesGoOnAndEverythingLocalOrAnotherProgramsStops) {
    struct Case {
        const wchar_t* url;
        bool allowed;
    };
    // Apart from the empty address, the rows let four schemes through: http, https, about and
    // javascript. The colon is needed, so a bare "http" stops, and c:/x.html stops although its
    // letter and colon look like a scheme. Text without a scheme is refused, not taken as a
    // relative address.
    const Case cases[] = {
        {L"http://game.example/", true},
        {L"HTTPS://game.example/play", true},
        {L"about:blank", true},
        {L"javascript:void(0)", true},
        {L"", true},  // a frame without a source stays empty
        {L"file:///C:/Windows/win.ini", false},
        {L"FILE://server/share/x.html", false},
        {L"\\\\server\\share\\page.html", false},  // UNC: would send the password hash
        {L"//server/share", false},
        {L"C:\\Users\\Public\\x.html", false},
        {L"c:/x.html", false},
        {L"res://ieframe.dll/x.htm", false},
        {L"search-ms:query=x&crumb=location:\\\\evil\\share", false},
        {L"search:query=x", false},
        {L"ms-settings:privacy", false},
        {L"ms-msdt:/id PCWDiagnostic", false},
        {L"mailto:a@example.com", false},
        {L"steam://run/1", false},
        {L"vbscript:msgbox(1)", false},
        {L"mk:@MSITStore:x.chm::/a.htm", false},
        {L"  file:///C:/x", false},  // white space first changes nothing
        {L"\tms-settings:", false},
        {L"no scheme at all", false},
        {L"http", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.url));
        EXPECT_EQ(PageMayNavigate(c.url), c.allowed);
    }
}

// An entry without a leading dot matches that one host; with the dot it matches the domain itself
// and the hosts below it. Case and blanks around an entry make no difference.
TEST(HostListed, ExactNamesAndDomains) {
    struct Case {
        const wchar_t* host;
        const wchar_t* hosts;
        bool listed;
    };
    // With ".a.example", b.a.example matches at the dot, but ba.example must not: comparing the
    // endings without the dot would let it in. An empty entry between two commas does not stop the
    // search, so c.example is still found after it.
    const Case cases[] = {
        {L"a.example", L"a.example", true},
        {L"A.EXAMPLE", L" a.example ", true},
        {L"b.a.example", L"a.example", false},
        {L"b.a.example", L".a.example", true},
        {L"a.example", L".a.example", true},
        {L"ba.example", L".a.example", false},
        {L"a.example", L"", false},
        {L"", L"a.example", false},
        {L"c.example", L"a.example,,c.example", true},
        {L"example", L".", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.host) + " in " + Narrow(c.hosts));
        EXPECT_EQ(HostListed(c.host, c.hosts), c.listed);
    }
}

// The keyword counts wherever it stands as plain text, so a true answer says nothing about scheme
// or host; LoginNavigationFor has to weigh those as well.
TEST(IsGameNavigation, KeywordAnywhereAndCaseSensitive) {
    struct Case {
        const wchar_t* url;
        const wchar_t* keyword;
        bool game;
    };
    const Case cases[] = {
        {L"http://game.example/play?client=1", L"client=", true},
        {L"http://client=.example/", L"client=", true},             // in the host
        {L"http://game.example/client=/x", L"client=", true},       // in the path
        {L"http://game.example/#client=", L"client=", true},        // in the fragment
        {L"http://game.example/play?Client=1", L"client=", false},  // capital C
        {L"http://game.example/client", L"client=", false},
        {L"", L"client=", false},
        {L"about:blank", L"", true},  // empty keyword: every URL
        {L"", L"", true},
    };
    for (const Case& c : cases) {
        // The row number counts from 0. The subtraction works only because c is a reference into
        // the array; a copy would have an address of its own. Rows 6 and 8 both have an empty URL,
        // so the URL alone would not tell them apart.
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        EXPECT_EQ(IsGameNavigation(c.url, c.keyword), c.game);
    }
}

// Three answers are possible. Without the keyword the page continues, even with no game host
// named. With the keyword the address must be http or https and, when a host list is given, its
// host must be on it; if either fails the navigation is cancelled rather than continued.
TEST(LoginNavigationFor, OnlyAWebAddressOfTheGameHandsOff) {
    using N = LoginNavigation;
    struct Case {
        const wchar_t* url;
        const wchar_t* hosts;
        N expected;
    };
    const Case cases[] = {
        {L"https://orvanta.example/play?client=1", L"", N::HandOff},  // no host list: any web address
        {L"HTTP://orvanta.example/?client=1", L"", N::HandOff},       // scheme in any case
        {L"  https://orvanta.example/?client=1", L"", N::HandOff},    // after leading white space
        {L"https://orvanta.example/play", L"", N::Continue},          // no keyword: the page goes on
        {L"file:///C:/game/?client=1", L"", N::Cancel},
        {L"file://attacker.example/share/?client=1", L"", N::Cancel},
        {L"\\\\attacker.example\\share\\client=1", L"", N::Cancel},  // UNC path
        {L"C:\\Windows\\client=.exe", L"", N::Cancel},               // drive path
        {L"mailto:x@example.com?client=1", L"", N::Cancel},
        {L"search-ms:query=client=", L"", N::Cancel},
        {L"javascript:location='https://x/?client=1'", L"", N::Cancel},
        {L"about:blank#https://orvanta.example/?client=1", L"", N::Cancel},
        {L"https://orvanta.example/?client=1", L"orvanta.example", N::HandOff},
        {L"https://ORVANTA.example./?client=1", L"orvanta.example", N::HandOff},  // case, trailing dot
        {L"https://orvanta.example:8443/?client=1", L"orvanta.example", N::HandOff},
        {L"https://evil.example/?client=1", L"orvanta.example", N::Cancel},
        {L"https://orvanta.example@evil.example/?client=1", L"orvanta.example", N::Cancel},  // user info
        {L"https://orvanta.example.evil.example/?client=1", L"orvanta.example", N::Cancel},
        {L"https://s1.orvanta.example/?client=1", L".orvanta.example", N::HandOff},  // a domain entry
        {L"https://orvanta.example/?client=1", L" .orvanta.example , other.example", N::HandOff},
        {L"https://xorvanta.example/?client=1", L".orvanta.example", N::Cancel},
        {L"https://other.example/?client=1", L"orvanta.example,other.example", N::HandOff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        // Compared as int so that a failure prints plain numbers; GoogleTest may show an
        // enumeration without a printer of its own as raw bytes.
        EXPECT_EQ(static_cast<int>(LoginNavigationFor(c.url, L"client=", c.hosts)), static_cast<int>(c.expected));
    }
}

TEST(TrimToHttp, DropsWhatStandsBeforeALaterHttp) {
    struct Case {
        const wchar_t* url;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"http://a.example/?client=1", L"http://a.example/?client=1"},                    // at 0: whole
        {L"res://x/#http://a.example/?client=1", L"http://a.example/?client=1"},           // later: trimmed
        {L"about:client=", L"about:client="},                                              // absent: whole
        {L"https://a.example/?client=1", L"https://a.example/?client=1"},                  // https alone: whole
        {L"x:http://a.example/http://b.example/", L"http://a.example/http://b.example/"},  // first counts
        {L"HTTP://a.example/", L"HTTP://a.example/"},                                      // any case: whole
        // A web address keeps a return address in its query.
        {L"https://a.example/login?back=http://b.example/?client=1",
         L"https://a.example/login?back=http://b.example/?client=1"},
        {L"x:https://a.example/", L"https://a.example/"},  // an https prefix is cut too
        {L"res://x/#https://a.example/?r=http://b.example/", L"https://a.example/?r=http://b.example/"},  // the first
        {L" http://a.example/", L"http://a.example/"},  // leading space cut
        {L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        EXPECT_EQ(TrimToHttp(c.url), c.expected);
    }
}

TEST(OpensInDefaultBrowser, OnlyAWebAddressThePlayerAskedFor) {
    struct Case {
        const wchar_t* url;
        bool byPlayer;
        bool opens;
    };
    // Both conditions must hold. The first and third rows differ only in byPlayer, so the flag
    // alone turns the answer; the rows after them keep it true, so there the address alone
    // decides.
    const Case cases[] = {
        {L"https://forum.example/", true, true},
        {L"HTTP://forum.example/", true, true},
        {L"https://forum.example/", false, false},  // a script's window.open
        {L"javascript:alert(1)", true, false},      // no web address
        {L"about:blank", true, false},
        {L"file:///C:/Windows/win.ini", true, false},
        {L"\\\\server\\share", true, false},
        {L"", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.url) + (c.byPlayer ? " by the player" : " by a script"));
        // Made anew for each row, so nothing carries over from the row before.
        UiNewWindowRequest request;
        request.url = c.url;
        request.byPlayer = c.byPlayer;
        EXPECT_EQ(OpensInDefaultBrowser(request), c.opens);
    }
}

TEST(NavigationPolicy, GuardsTopLevelAndFramesAlike) {
    const IUiPagePolicy& policy = ClientNavigationPolicy();
    for (const bool top : {true, false}) {
        SCOPED_TRACE(top ? "page" : "frame");
        // One navigation serves all three checks: only url changes between them, so topLevel keeps
        // the value of this round and a frame gets no more freedom than the page itself.
        UiPageNavigation n;
        n.topLevel = top;
        n.url = L"https://game.example/";
        EXPECT_TRUE(policy.MayNavigate(n));
        n.url = L"file:///C:/x";
        EXPECT_FALSE(policy.MayNavigate(n));
        n.url = L"ms-settings:";
        EXPECT_FALSE(policy.MayNavigate(n));
    }
}

}  // namespace
