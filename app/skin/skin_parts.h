#pragma once
// The skin part table: where each part (skin_part_ids.h) lies in the skin
// picture, by screen form. Rectangles are inclusive (width = right - left
// + 1). The table is computed from one catalogue of part sizes by a fixed
// packing, so the program and the tool that draws the skin pictures always
// agree on it.

#include <array>
#include <optional>
#include <vector>

#include "app/skin/screen_form.h"
#include "app/skin/skin_part_ids.h"

namespace lexaro::app {

// The screen layouts the skin is drawn for. Every screen form maps to one.
enum class SkinLayout {
    Portrait,          // 240 x 320 (and every other portrait screen)
    Square,            // 240 x 240
    Landscape,         // 320 x 240
    Small,             // 176 x 220 (and 220 wide)
    Wide640,           // 640 x 480, every part at twice the size
    HighResPortrait,   // 480 x 800, from the high-resolution picture
    HighResLandscape,  // 800 x 480, from the high-resolution picture
    VgaPortrait,       // 480 x 640, the portrait layout at twice the size
};
constexpr int kSkinLayoutCount = 8;
constexpr std::array<SkinLayout, kSkinLayoutCount> kAllSkinLayouts = {
    SkinLayout::Portrait, SkinLayout::Square,          SkinLayout::Landscape,        SkinLayout::Small,
    SkinLayout::Wide640,  SkinLayout::HighResPortrait, SkinLayout::HighResLandscape, SkinLayout::VgaPortrait};

// The two skin pictures: "LX_skinN.bmp" and, for high-resolution screens,
// "LX_skinN_L.jpg".
enum class SkinSheet { Standard, HighResolution };

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct PartRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool operator==(const PartRect&) const = default;
};

using SkinPartTable = std::array<PartRect, kSkinPartCount>;

SkinLayout skinLayoutFor(const ScreenForm& form);
SkinSheet skinSheetOf(SkinLayout layout);
int skinLayoutScale(SkinLayout layout);            // 1, or 2 for 640-wide, 480 x 640 and high resolution
// The layout this one is an exact double of: its parts are twice the size
// of that layout's parts and its geometry is that layout's doubled.
std::optional<SkinLayout> skinLayoutDoubledFrom(SkinLayout layout);
PixelSize skinLayoutScreen(SkinLayout layout);     // the screen the layout is drawn for
const char* skinLayoutName(SkinLayout layout);

const SkinPartTable& skinPartTable(SkinLayout layout);
// The part's rectangle; all zero for -1 (no part) or a number outside the table.
PartRect skinPartRect(SkinLayout layout, int part);
bool isSkinPart(int part);

PixelSize skinSheetSize(SkinSheet sheet);

// One drawing in a skin picture: the part, the layout whose design it
// shows, its scale and where it goes. Parts that are cut from another
// part (the pop-up and form backgrounds) and parts shared by several
// layouts appear once.
struct SkinSheetItem {
    int part = kPartNone;
    SkinLayout layout = SkinLayout::Portrait;
    int scale = 1;
    PartRect rect;
};
std::vector<SkinSheetItem> skinSheetItems(SkinSheet sheet);
// Pixels left free around every drawing (the drawing tool fills them with
// the drawing's own edge so that compression never bleeds between parts).
int skinSheetPadding(SkinSheet sheet);

}  // namespace lexaro::app
