/*
 * Checks the decisions around crash dumps, all made from text and numbers with no file or network
 * access in the tests. The name rule comes first because picking the newest dump and listing the
 * surplus ones both pass over names that fail it. The address rule likewise returns in the
 * decision to offer a report, which refuses a plain http collector. The last two tests cover the
 * bytes of the request body and the status that counts as delivered.
 */
#include <gtest/gtest.h>

#include "client/CrashReport.h"

namespace {

TEST(CrashReport, DumpNamesAreOursOnly) {
    // The whole name has to match, in lower case: "crash-", 8 digits, "-", 6 digits, "-", at least
    // one digit, ".dmp". Most refused rows break this in a single place, such as the 7-digit date
    // in "2026121".
    const struct {
        const wchar_t* name;
        bool ours;
    } cases[] = {
        {L"crash-20261218-013000-4242.dmp", true},
        {L"crash-20261218-013000-1.dmp", true},
        {L"crash-20261218-013000-.dmp", false},  // no process id
        {L"crash-2026121-013000-42.dmp", false},
        {L"crash-20261218_013000-42.dmp", false},
        {L"crash-20261218-0130a0-42.dmp", false},
        {L"crash-20261218-013000-42.dmp.txt", false},
        {L"crash-20261218-013000-42.DMP", false},
        {L"Crash-20261218-013000-42.dmp", false},
        {L"notes.dmp", false},
        {L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.name).size());
        EXPECT_EQ(IsCrashDumpName(c.name), c.ours);
    }
}

TEST(CrashReport, NewestIsTheLatestDumpAndTheOldestGoFirst) {
    // Four of these names are dumps. The one dated 2999 would be the newest if its "x" were
    // accepted as a process id. Date and time have fixed widths, so comparing them as text gives
    // their order in time.
    const std::vector<std::wstring> names = {
        L"crash-20261218-013000-9.dmp", L"readme.txt",
        L"crash-20250101-000000-1.dmp", L"crash-20261218-013001-2.dmp",
        L"crash-20261217-235959-3.dmp", L"crash-29991231-235959-x.dmp",
    };
    EXPECT_EQ(NewestCrashDump(names), L"crash-20261218-013001-2.dmp");
    EXPECT_EQ(NewestCrashDump({L"readme.txt"}), L"");
    EXPECT_EQ(NewestCrashDump({}), L"");

    // The number is how many dumps to keep: of four, the newest two stay and the other two come
    // back, oldest first.
    EXPECT_EQ(CrashDumpsBeyond(names, 2),
              (std::vector<std::wstring>{L"crash-20250101-000000-1.dmp", L"crash-20261217-235959-3.dmp"}));
    EXPECT_TRUE(CrashDumpsBeyond(names, 4).empty());
    EXPECT_EQ(CrashDumpsBeyond(names, 0).size(), 4u);
    // A negative count acts like 0 and returns all four; converted to an unsigned number it would
    // be huge and return none.
    EXPECT_EQ(CrashDumpsBeyond(names, -1).size(), 4u);
}

TEST(CrashReport, ReportsGoOverHttpsOrToThisMachineOnly) {
    const struct {
        const wchar_t* url;
        bool allowed;
    } cases[] = {
        {L"https://reports.vexaplay.example/crash", true},
        {L"HTTPS://reports.example:8443/c", true},
        {L"http://127.0.0.1:8080/report", true},
        {L"http://localhost/report", true},
        {L"http://reports.example/crash", false},
        {L"http://127.0.0.1.evil.example/", false},
        {L"http://localhost@evil.example/", false},
        {L"ftp://reports.example/", false},
        {L"file:///c:/dumps", false},
        {L"https://", false},
        {L"reports.example/crash", false},
        {L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.url).size() << " chars");
        EXPECT_EQ(CrashReportUrlAllowed(c.url), c.allowed);
    }
}

TEST(CrashReport, OfferedOnceForEachNewDumpAndOnlyWithACollector) {
    const std::wstring url = L"https://reports.example/c";
    const std::wstring dump = L"crash-20261218-013000-9.dmp";
    EXPECT_TRUE(ShouldOfferCrashReport(url, dump, L""));
    EXPECT_TRUE(ShouldOfferCrashReport(url, dump, L"crash-20261201-000000-1.dmp"));
    EXPECT_FALSE(ShouldOfferCrashReport(url, dump, dump));  // asked already, whatever the answer
    // Each of these three lacks one condition: a dump, a collector address, an address that is
    // allowed.
    EXPECT_FALSE(ShouldOfferCrashReport(url, L"", L""));
    EXPECT_FALSE(ShouldOfferCrashReport(L"", dump, L""));
    EXPECT_FALSE(ShouldOfferCrashReport(L"http://reports.example/c", dump, L""));
}

TEST(CrashReport, BodyCarriesProductVersionAndTheDumpUnchanged) {
    // The explicit length of 13 keeps the null and what follows it. The data also holds "--b--",
    // the closing boundary itself, which must pass through unescaped.
    const std::string dump("MDMP\0\r\n--b--\xff", 13);
    const std::string body = CrashReportBody("b", "Orvanta", "1.0.0.7", "crash-20261218-013000-9.dmp", dump);
    EXPECT_EQ(body,
              "--b\r\nContent-Disposition: form-data; name=\"product\"\r\n\r\nOrvanta\r\n"
              "--b\r\nContent-Disposition: form-data; name=\"version\"\r\n\r\n1.0.0.7\r\n"
              "--b\r\nContent-Disposition: form-data; name=\"minidump\"; filename=\"crash-20261218-013000-9.dmp\"\r\n"
              "Content-Type: application/octet-stream\r\n\r\n" +
                  dump + "\r\n--b--\r\n");
}

TEST(CrashReport, OnlyA2xxAnswerDeliversTheReport) {
    // 199 and 299 sit at the edges of the range, and a redirect such as 301 counts as not
    // delivered.
    for (unsigned status : {0u, 199u, 301u, 404u, 500u}) EXPECT_FALSE(CrashReportDelivered(status)) << status;
    for (unsigned status : {200u, 201u, 204u, 299u}) EXPECT_TRUE(CrashReportDelivered(status)) << status;
}

}  // namespace
