// Made by tools/make_artwork.py: do not edit by hand, change the script and run it again.
// The names of the skin's controls the code looks up, and the sizes its layouts and
// pictures are made for (at 100 %). Every layer may include it; it needs no other header.
#pragma once

// the page: the login overlay's and the game window's browser control
constexpr wchar_t kCtlBrowser[] = L"WebBrowser";
// minimize (login window, game window)
constexpr wchar_t kCtlMinButton[] = L"minbtn";
// close (login window, game window)
constexpr wchar_t kCtlCloseButton[] = L"closebtn";
// the login window's link buttons, placed by the configuration
constexpr wchar_t kCtlOfficialButton[] = L"officialbtn";
constexpr wchar_t kCtlForumButton[] = L"forumbtn";
constexpr wchar_t kCtlSupportButton[] = L"supportbtn";
constexpr wchar_t kCtlRechargeButton[] = L"rechargebtn";
// the game window's title strip: the application icon's box
constexpr wchar_t kCtlLogo[] = L"logo";
// the page's title
constexpr wchar_t kCtlTitle[] = L"titelLabel";
// sound on: silences the game
constexpr wchar_t kCtlMuteButton[] = L"mutebtn";
// sound off: brings it back
constexpr wchar_t kCtlUnmuteButton[] = L"unmutebtn";
// the toolbar: reload the game page
constexpr wchar_t kCtlReenterButton[] = L"reenterbtn";
// the toolbar's links
constexpr wchar_t kCtlChargeButton[] = L"chargebtn";
constexpr wchar_t kCtlHomeButton[] = L"guanfangbtn";
constexpr wchar_t kCtlForumLinkButton[] = L"luntanbtn";
constexpr wchar_t kCtlServiceButton[] = L"kefubtn";
// opens the settings popup under it
constexpr wchar_t kCtlSettingsButton[] = L"setbtn";
// commented out in the layout; a skin may bring it back
constexpr wchar_t kCtlRefreshButton[] = L"refreshbtn";
// to the tray
constexpr wchar_t kCtlHideButton[] = L"hidebtn";
// shows while maximized
constexpr wchar_t kCtlRestoreButton[] = L"restorebtn";
// shows while not maximized
constexpr wchar_t kCtlMaxButton[] = L"maxbtn";
// the settings popup's lines
constexpr wchar_t kCtlFullScreenItem[] = L"quanping";
constexpr wchar_t kCtlAutoStartItem[] = L"kaijiqidong";
constexpr wchar_t kCtlClearCacheItem[] = L"qinglihuancun";
constexpr wchar_t kCtlMuteWhenHiddenItem[] = L"yincangjingyin";
constexpr wchar_t kCtlBossKeyLabel[] = L"laobanjian";
// the combination, or why it does not work
constexpr wchar_t kCtlBossKeyState[] = L"laobanjianzhuangtai";
// the page-failure cover: the game's name
constexpr wchar_t kCtlCoverTitle[] = L"netErrorTitle";
// what failed
constexpr wchar_t kCtlCoverReason[] = L"netErrorReason";
// asks for the failed address again
constexpr wchar_t kCtlRetryButton[] = L"retrybtn";

// The settings popup (setWnd.xml).
constexpr int kPopupWidth = 58;
constexpr int kPopupHeight = 108;
// The login window: its background picture (loginBg.png).
constexpr int kLoginWindowWidth = 1158;
constexpr int kLoginWindowHeight = 730;
// Where the login page sits over that picture, inside its frame (left, top, right, bottom).
constexpr int kLoginPageRect[4] = {570, 275, 1052, 640};
// The login window's minimize and close buttons on the picture.
constexpr int kLoginMinRect[4] = {933, 218, 980, 268};
constexpr int kLoginCloseRect[4] = {981, 218, 1041, 268};
// The game window's layout (playGameWindow.xml).
constexpr int kGameLayoutWidth = 637;
constexpr int kGameLayoutHeight = 523;
// The game window's first size, the one its title strip is drawn for.
constexpr int kGameFirstWidth = 1286;
constexpr int kGameFirstHeight = 768;
// The page-failure cover (netError.xml): the login page's area.
constexpr int kCoverWidth = 482;
constexpr int kCoverHeight = 365;
