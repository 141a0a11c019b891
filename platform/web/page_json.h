// SPDX-License-Identifier: MIT
// The JSON the web backend hands the page for a window or a box: texts in
// UTF-8 with JSON's escapes, numbers as they are. No display needed: the
// tests check it on the host.
#pragma once

#include <string>

#include "platform/backend.h"

namespace platform::web {

// `text` as a JSON string, quotes included.
std::string JsonString(const std::string& text);

// {"hwnd":..,"caption":..,"outerWidth":..,"outerHeight":..,"menu":[..],
//  "pictureName":..,"pictureDescription":..}; a menu item is
// {"text":..,"id":..} or {"text":..,"items":[..]} for a pop-up.
std::string TopLevelJson(const backend::TopLevelDesc& desc, const std::string& pictureName,
                         const std::string& pictureDescription);

// {"hwnd":..,"owner":..,"title":..,"x":..,"y":..,"width":..,"height":..,
//  "defaultId":..,"font":{"face":..,"pointSize":..},"controls":[{"kind":
//  "button"|"static","id":..,"left":..,"top":..,"right":..,"bottom":..,
//  "text":..,"tabStop":true|false},..]}
std::string DialogJson(const backend::DialogDesc& desc);

}  // namespace platform::web
