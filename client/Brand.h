// What ties the program to one game besides its configuration document: the
// built-in web addresses of the game and its platform, and the desktop shortcut's
// name. Kept in one place so a rebranded build changes them here. The login page
// itself is configuration (loginURL in resources/config.xml) on the same platform.
// Every address is https: the player's name and password travel on these sites.
#pragma once

#define ORVANTA_PLATFORM_HOST L"vexaplay.example"

// Pages the login window's link buttons open in the default browser.
#define ORVANTA_URL_OFFICIAL L"https://www." ORVANTA_PLATFORM_HOST L"/zvrk"
#define ORVANTA_URL_FORUM L"https://bbs." ORVANTA_PLATFORM_HOST L"/forum-2617-1.html"
#define ORVANTA_URL_SUPPORT L"https://gm." ORVANTA_PLATFORM_HOST L"/"
#define ORVANTA_URL_RECHARGE L"https://pay." ORVANTA_PLATFORM_HOST L"/?payway=1&gname=zvrk"

// File name of the desktop shortcut written at every start.
#define ORVANTA_SHORTCUT_NAME L"Orvanta.lnk"

// Pages the game window's toolbar opens in the default browser: the game's own
// site and the platform's main site.
#define ORVANTA_GAME_SITE_HOST L"orvanta." ORVANTA_PLATFORM_HOST
#define ORVANTA_URL_GAME_HOME L"https://" ORVANTA_GAME_SITE_HOST L"/"
#define ORVANTA_URL_PLATFORM_PAY L"https://www." ORVANTA_PLATFORM_HOST L"/pay/"
#define ORVANTA_URL_PLATFORM_SERVICE L"https://www." ORVANTA_PLATFORM_HOST L"/service/online_service"
