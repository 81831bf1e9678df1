// The command the Run value holds for the program, and which Run values are ours.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "game/AutoStart.h"
#include "tests/support/Narrow.h"

using testsupport::Narrow;

namespace {

// The quotes do not depend on spaces in the path, and a tab or non-ASCII characters pass through
// unchanged. An empty path gives an empty command, not a bare pair of quotes.
TEST(AutoStartCommand, ThePathAlwaysInQuotes) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:\\Games\\Orvanta.exe", L"\"C:\\Games\\Orvanta.exe\""},
        {L"C:\\Program Files\\Orvanta\\Orvanta.exe", L"\"C:\\Program Files\\Orvanta\\Orvanta.exe\""},
        {L"C:\\a\tb\\Orvanta.exe", L"\"C:\\a\tb\\Orvanta.exe\""},
        {L"C:\\\u6E38\u620F\\Orvanta.exe", L"\"C:\\\u6E38\u620F\\Orvanta.exe\""},
        {L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.first));
        EXPECT_EQ(AutoStartCommand(c.first), c.second);
    }
}

// Case and blanks around the command do not matter, and the quotes may be missing altogether. An
// added argument or an opening quote that is never closed makes the command someone else's.
TEST(AutoStartCommandIsFor, OurPathBareOrQuotedInAnyCase) {
    const wchar_t* path = L"C:\\Program Files\\Orvanta\\Orvanta.exe";
    struct Case {
        const wchar_t* command;
        bool ours;
    };
    const Case cases[] = {
        {L"\"C:\\Program Files\\Orvanta\\Orvanta.exe\"", true},
        {L"C:\\Program Files\\Orvanta\\Orvanta.exe", true},
        {L"  \"c:\\program files\\orvanta\\ORVANTA.EXE\" ", true},
        {L"\"C:\\Program Files\\Orvanta\\Orvanta.exe\" /silent", false},  // another command
        {L"C:\\Other\\Orvanta.exe", false},
        {L"\"C:\\Program Files\\Orvanta\\Orvanta.exe", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.command));
        EXPECT_EQ(AutoStartCommandIsFor(c.command, path), c.ours);
    }
    // Equal text is not enough: with an empty path, neither an empty command nor an empty pair of
    // quotes counts as ours.
    EXPECT_FALSE(AutoStartCommandIsFor(L"", L""));
    EXPECT_FALSE(AutoStartCommandIsFor(L"\"\"", L""));
}

}  // namespace
