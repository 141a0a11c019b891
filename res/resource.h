// SPDX-License-Identifier: MIT
// Identifiers shared by the resource script and the program's sources. Plain
// #defines only: the resource compiler's preprocessor reads this file too.
#pragma once

// Commands of the main window's menu (APP_MENU).
#define IDM_EXIT 101
#define IDM_HELP 103

// Static texts of the About box (APP_DIALOG). Its OK button is IDOK (1).
#define IDC_ABOUT_COURSE 111
#define IDC_ABOUT_AUTHOR 113
#define IDC_ABOUT_PAUSE 101
#define IDC_ABOUT_SPEED 102
