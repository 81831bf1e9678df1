// Where a page may go, and what an address's scheme and host are.
#include <gtest/gtest.h>

#include <string>

#include "skin/core/UiUrl.h"

namespace {

std::string Narrow(const std::wstring& w) {
    std::string out;
    for (wchar_t c : w) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

TEST(UiNavigationAllowed, WebPagesGoOnAndEverythingLocalOrAnotherProgramsStops) {
    struct Case {
        const wchar_t* url;
        bool allowed;
    };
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
        {L"  file:///C:/x", false},           // white space first changes nothing
        {L"\tms-settings:", false},
        {L"no scheme at all", false},
        {L"http", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.url));
        EXPECT_EQ(UiNavigationAllowed(c.url), c.allowed);
    }
}

TEST(UiUrlHost, TheRealHostOfAWebAddress) {
    struct Case {
        const wchar_t* url;
        const wchar_t* host;
    };
    const Case cases[] = {
        {L"https://Game.Example/x", L"game.example"},
        {L"https://user:pw@evil.example:8443/?a=b@c", L"evil.example"},
        {L"https://good.example@evil.example/", L"evil.example"},
        {L"http://a.example?x=1", L"a.example"},
        {L"http://a.example#y", L"a.example"},
        {L"http:\\\\a.example\\x", L"a.example"},
        {L"http://a.example./", L"a.example"},
        {L"http://[::1]:80/", L"[::1]"},
        {L"http://[::1]/", L"[::1]"},
        {L"ftp://a.example/", L""},
        {L"mailto:a@example.com", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.url));
        EXPECT_EQ(UiUrlHost(c.url), c.host);
    }
}

TEST(UiHostListed, ExactNamesAndDomains) {
    struct Case {
        const wchar_t* host;
        const wchar_t* hosts;
        bool listed;
    };
    const Case cases[] = {
        {L"a.example", L"a.example", true},     {L"A.EXAMPLE", L" a.example ", true},
        {L"b.a.example", L"a.example", false},  {L"b.a.example", L".a.example", true},
        {L"a.example", L".a.example", true},    {L"ba.example", L".a.example", false},
        {L"a.example", L"", false},             {L"", L"a.example", false},
        {L"c.example", L"a.example,,c.example", true}, {L"example", L".", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.host) + " in " + Narrow(c.hosts));
        EXPECT_EQ(UiHostListed(c.host, c.hosts), c.listed);
    }
}

}  // namespace
