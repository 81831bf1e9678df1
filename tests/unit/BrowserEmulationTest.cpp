// The name under which start-up asks for the browser's current mode.
#include "client/BrowserEmulation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BrowserEmulation, TheValueIsNamedAfterTheProgramsFileAsOnDisk) {
    struct Case {
        const wchar_t* path;
        const wchar_t* name;
    };
    const Case cases[] = {
        {L"C:\\Games\\Orvanta\\Orvanta.exe", L"Orvanta.exe"},
        {L"C:\\Games\\Orvanta\\Orvanta Copy (2).EXE", L"Orvanta Copy (2).EXE"},  // as it is, case included
        {L"D:/mixed\\slashes/play.exe", L"play.exe"},
        {L"Orvanta.exe", L"Orvanta.exe"},
        {L"C:\\dir\\", L""},
        {L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        EXPECT_EQ(BrowserEmulationValueName(c.path), c.name);
    }
}

}  // namespace
