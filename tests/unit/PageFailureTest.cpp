#include <gtest/gtest.h>

#include "client/PageFailure.h"
#include "resources/PlayerText.h"

namespace {

// Under Wine every page that loads also reports that no viewer could be made (no HTML
// engine);
// a refused connection or an unknown host is INET_E_DOWNLOAD_FAILURE.
TEST(PageFailure, NetworkErrorsAndHttpFailuresOnly) {
    const struct {
        unsigned long status;
        bool failure;
    } cases[] = {
        {0x800C0008ul, true},                          // download failure: refused, unknown host
        {0x800C0005ul, true},                          // resource not found (no such server)
        {0x800C000Bul, true},                          // connection timed out
        {0x800C0002ul, true},                          // invalid address
        {0x800C0019ul, true},                          // invalid certificate
        {0x800C0018ul, false},                         // ended by a newer navigation
        {0x800C0017ul, false},                         // not an error
        {0x800C0010ul, false},                         // the page came but no viewer could be made (Wine: no engine)
        {0x800C0001ul, false}, {0x800C0100ul, false},  // code download declined: a decision, not the network
        {0x800C0500ul, false}, {0x80040154ul, false},  // the engine is missing (Wine), not the game
        {0x80004004ul, false},                         // aborted
        {0x00000000ul, false}, {200, false},          {304, false}, {399, false}, {400, true},
        {404, true},           {500, true},           {503, true},  {599, true},  {600, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.status);
        EXPECT_EQ(IsPageFailure(static_cast<long>(static_cast<int>(c.status))), c.failure);
    }
}

TEST(PageFailure, ReasonSaysWhatFailed) {
    // The number between the halves, and which sentence a status gets on each side of 500.
    const std::wstring page = kTextCoverPageErrorBefore, server = kTextCoverServerErrorBefore,
                       after = kTextCoverErrorAfter;
    EXPECT_EQ(PageFailureReason(static_cast<long>(static_cast<int>(0x800C0008ul))), kTextCoverNoConnection);
    EXPECT_EQ(PageFailureReason(404), page + L"404" + after);
    EXPECT_EQ(PageFailureReason(499), page + L"499" + after);
    EXPECT_EQ(PageFailureReason(500), server + L"500" + after);
    EXPECT_EQ(PageFailureReason(503), server + L"503" + after);
}

// The sentences are written as UTF-8 source: the compilers must read them as such
// (a compiler reading another code page would turn each into other characters).
TEST(PlayerText, TheUtf8SourceIsReadAsUtf8) {
    EXPECT_STREQ(kTextExitQuestion, L"\u6B63\u5728\u6E38\u620F\u662F\u5426\u9000\u51FA\uFF1F");  // 正在游戏是否退出？
    EXPECT_EQ(std::wstring(kTextExitQuestion).size(), 9u);
}

}  // namespace
