// What an address's scheme and host are, read as the browser reads them.
#include <gtest/gtest.h>

#include <string>

#include "skin/core/UiUrl.h"
#include "tests/support/Narrow.h"

using testsupport::Narrow;

namespace {

// Runs a table of addresses through UiUrlHost and compares the hosts. A host comes back in lower
// case without user name, password, port or trailing dot, while IPv6 brackets stay. Backslashes
// count as slashes, and the ftp and mailto rows give an empty string, as only web addresses have a
// host here.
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

}  // namespace
