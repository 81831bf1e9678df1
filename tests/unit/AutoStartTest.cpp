// The command the Run value holds for the program.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "game/AutoStart.h"

namespace {

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

TEST(AutoStartCommand, QuotedOnlyWhenThePathHasASpace) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:\\Games\\Orvanta.exe", L"C:\\Games\\Orvanta.exe"},
        {L"C:\\Program Files\\Orvanta\\Orvanta.exe", L"\"C:\\Program Files\\Orvanta\\Orvanta.exe\""},
        {L"C:\\a\tb\\Orvanta.exe", L"\"C:\\a\tb\\Orvanta.exe\""},
        {L"C:\\\u6E38\u620F\\Orvanta.exe", L"C:\\\u6E38\u620F\\Orvanta.exe"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.first));
        EXPECT_EQ(AutoStartCommand(c.first), c.second);
    }
}

}  // namespace
