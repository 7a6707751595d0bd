#pragma once
// The skin pictures beside the program: "LX_skin1.bmp" and "LX_skin2.bmp",
// and "LX_skin1_L.jpg" and "LX_skin2_L.jpg" for high-resolution screens.
// The setting "LX_Skin" holds the full path of the one in use.

#include <filesystem>
#include <string>
#include <string_view>

#include "app/skin/screen_form.h"

namespace lexaro::app {

constexpr int kCommandSkin1 = 1457;
constexpr int kCommandSkin2 = 1458;

// "LX_skin<number>.bmp", or "LX_skin<number>_L.jpg" on a high-resolution screen.
std::u16string skinFileName(int number, const ScreenForm& form);
// The skin file of that number in the program folder.
std::filesystem::path skinFilePath(int number, const ScreenForm& form);
bool skinFileExists(int number, const ScreenForm& form);

// The high-resolution name of a stored skin path, as start-up turns it on
// an 800-pixel screen: ".bmp" becomes ".jpg", then "1.jpg" becomes
// "1_L.jpg" or else "2.jpg" becomes "2_L.jpg" (letter case ignored). Only
// the file name is rewritten, never the folders above it; a name that is
// already high-resolution stays as it is.
std::u16string highResolutionSkinPath(std::u16string_view path);

// 1 or 2 when the path's file name names that skin ("LX_skin1",
// "LX_skin2"), else 0: the ticked item of the "Skin file" menu.
int skinNumberOf(std::u16string_view path);

}  // namespace lexaro::app
