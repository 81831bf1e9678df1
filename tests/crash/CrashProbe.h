// What the crash probe answers with, shared with the test that runs it.
#pragma once

// Exit code when SIGABRT was raised in the "terminate-marked" run.
constexpr unsigned kCrashProbeAbortMarker = 0xAB;
// Exit code of the "settings" and "report-flags" runs when all is as start-up should leave it.
constexpr unsigned kCrashProbeSettingsHeld = 0x5E7;
// Written beside the probe when it was started as the post-mortem debugger.
constexpr wchar_t kCrashProbeDebuggerMarker[] = L"debugger-was-started.txt";
// The client name the "dump" runs write their dumps under (%LOCALAPPDATA%\<name>\crashes).
constexpr wchar_t kCrashProbeDumpName[] = L"OrvantaCrashProbe";
