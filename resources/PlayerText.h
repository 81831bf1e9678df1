// Every sentence the player reads that the program writes itself: message boxes and
// their captions, the settings popup's boss-key line, the tray balloon and the
// page-failure cover's lines. Plain UTF-8 source (the compilers read it so by
// default). The tray menu's items are in the resource script beside this file
// (Orvanta.rc.in); the words drawn into the skin's pictures and the popup's label
// are made by tools/make_artwork.py. The code uses these names and the tests read
// them from here, so a sentence changes in this one place.
// Every layer may include it; it needs no other header.
#pragma once

// The caption of the program's questions and notices.
inline constexpr wchar_t kTextNoticeCaption[] = L"提示";

// A second start, before it brings the running client forward.
inline constexpr wchar_t kTextAlreadyRunning[] = L"微端已经运行了。";

// The login window's close button.
inline constexpr wchar_t kTextLoginExitQuestion[] = L"此操作将退出游戏，是否继续？";

// The game window's close button and the tray menu's exit.
inline constexpr wchar_t kTextExitQuestion[] = L"正在游戏是否退出？";

// The next start after a crash, when the configuration names where reports go
// (its caption is the game's name).
inline constexpr wchar_t kTextCrashReportQuestion[] =
    L"上次运行时程序意外退出了。\n是否把错误报告发送给我们？报告只用于查找和修复问题。";

// A skin package that cannot be read, and its caption.
inline constexpr wchar_t kTextSkinLoadFailed[] = L"加载资源文件失败";
inline constexpr wchar_t kTextSkinLoadFailedCaption[] = L"Duilib";

// The settings popup's last line when the boss key does not work: another program
// holds the keys, or the configuration names none.
inline constexpr wchar_t kTextBossKeyUnavailable[] = L"不可用";
inline constexpr wchar_t kTextBossKeyOff[] = L"未设置";

// The tray balloon once the browser cache is cleared (its title is the game's name).
inline constexpr wchar_t kTextCacheCleared[] = L"缓存已清理完毕。";

// The page-failure cover's line: no connection; or an HTTP error, its number
// between the two halves (a server error, or any other).
inline constexpr wchar_t kTextCoverNoConnection[] = L"无法连接到游戏服务器，请检查网络后重试。";
inline constexpr wchar_t kTextCoverServerErrorBefore[] = L"游戏服务器暂时无法响应（错误 ";
inline constexpr wchar_t kTextCoverPageErrorBefore[] = L"无法打开游戏页面（错误 ";
inline constexpr wchar_t kTextCoverErrorAfter[] = L"），请稍后重试。";
