// Resource ids shared by the resource script and the code.
#pragma once

#define IDR_SKIN_PACKAGE 101
#define IDI_APP_ICON 103
#define IDR_CLIENT_CONFIG 104
#define IDR_TRAY_MENU 105

#define ID_TRAY_SHOW 40006
#define ID_TRAY_EXIT 40007
#define ID_TRAY_MUTE 40008
