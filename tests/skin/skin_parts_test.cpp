/*
 * Checks the skin part tables, which give, per layout, the rectangle of the sheet picture each
 * part number cuts out. Rectangles have inclusive right and bottom edges, so {0, 0, 239, 319} is
 * 240 x 320. The tests cover out-of-range part numbers, containment in the sheet, spacing between
 * drawings, doubling from small to large forms, and the VGA portrait form derived from portrait.
 * They also cover a hash fingerprint that freezes the older tables and the weather icon cells
 * inside their strip.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "app/skin/skin_parts.h"
#include "app/skin/weather_icons.h"

using namespace lexaro::app;

namespace {

// Part numbers the pages draw by number.
const int kPartsNamedByPages[] = {0,  1,  2,  3,  15, 16,  17,  18,  19,  20,  33,  50,  58,  59, 88,
                                  96, 97, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117};

// Because coordinates are inclusive, right must stay below the picture width; a right of 239 needs
// a width of at least 240. Inverted rectangles are rejected too.
bool inside(const PartRect& r, PixelSize picture) {
    return r.left >= 0 && r.top >= 0 && r.right < picture.width && r.bottom < picture.height &&
           r.left <= r.right && r.top <= r.bottom;
}

// Both edges are inclusive, so rectangles sharing a single row or column count as overlapping.
bool overlap(const PartRect& a, const PartRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Rows 0 to 3 are pinned to exact coordinates, and rows 1 to 3 all start at sheet column 480.
TEST(SkinParts, StandardPortraitTableKeepsTheFixedRows) {
    const auto& t = skinPartTable(SkinLayout::Portrait);
    EXPECT_EQ(t[0], (PartRect{0, 0, 239, 319}));
    EXPECT_EQ(t[1], (PartRect{480, 0, 709, 238}));
    EXPECT_EQ(t[2], (PartRect{480, 0, 719, 319}));
    EXPECT_EQ(t[3], (PartRect{480, 0, 719, 213}));
    EXPECT_EQ(t[0].width(), 240);
    EXPECT_EQ(t[0].height(), 320);
}

// Part numbers outside 0 to kSkinPartCount - 1, kPartNone among them, yield PartRect{} on every
// layout.
TEST(SkinParts, NoPartIsAnEmptyRectangle) {
    for (SkinLayout layout : kAllSkinLayouts) {
        EXPECT_EQ(skinPartRect(layout, kPartNone), PartRect{});
        EXPECT_EQ(skinPartRect(layout, kSkinPartCount), PartRect{});
        EXPECT_EQ(skinPartRect(layout, -7), PartRect{});
    }
    EXPECT_FALSE(isSkinPart(-1));
    EXPECT_FALSE(isSkinPart(kSkinPartCount));
}

TEST(SkinParts, EveryPartOfEveryFormLiesInsideItsPicture) {
    for (SkinLayout layout : kAllSkinLayouts) {
        PixelSize picture = skinSheetSize(skinSheetOf(layout));
        for (int part = 0; part < kSkinPartCount; ++part) {
            PartRect r = skinPartRect(layout, part);
            EXPECT_TRUE(inside(r, picture)) << skinLayoutName(layout) << " part " << part;
            // Requiring an area above one pixel rules out parts left as a single point.
            EXPECT_GT(r.width() * r.height(), 1) << skinLayoutName(layout) << " part " << part;
        }
    }
}

// A part a page draws by number must have a real rectangle on every layout, not only on some of
// them.
TEST(SkinParts, PartsNamedByThePagesExistForEveryForm) {
    for (SkinLayout layout : kAllSkinLayouts) {
        for (int part : kPartsNamedByPages) {
            PartRect r = skinPartRect(layout, part);
            EXPECT_GT(r.width() * r.height(), 1) << skinLayoutName(layout) << " part " << part;
        }
    }
}

TEST(SkinParts, DrawingsKeepTheirMarginFromEachOther) {
    for (SkinSheet sheet : {SkinSheet::Standard, SkinSheet::HighResolution}) {
        auto items = skinSheetItems(sheet);
        // Each drawing is grown by padding minus one on every side and must then miss every later
        // drawing, so at least padding - 1 clear pixels separate any two. With padding 4, a
        // drawing ending at column 100 forces the next one to start at 104 or later.
        int margin = skinSheetPadding(sheet) - 1;
        for (size_t i = 0; i < items.size(); ++i) {
            PartRect grown = items[i].rect;
            grown.left -= margin;
            grown.top -= margin;
            grown.right += margin;
            grown.bottom += margin;
            // Starting j at i + 1 tests each pair once, since overlap is symmetric.
            for (size_t j = i + 1; j < items.size(); ++j) {
                EXPECT_FALSE(overlap(grown, items[j].rect)) << "parts " << items[i].part << " and " << items[j].part;
            }
        }
    }
}

TEST(SkinParts, HighResolutionDrawingsStartOnCompressionBlocks) {
    for (const auto& item : skinSheetItems(SkinSheet::HighResolution)) {
        // Origins must be multiples of 16, so a left of 160 passes and 170 fails; the sheet's own
        // size is held to the same grid.
        EXPECT_EQ(item.rect.left % 16, 0) << item.part;
        EXPECT_EQ(item.rect.top % 16, 0) << item.part;
    }
    PixelSize size = skinSheetSize(SkinSheet::HighResolution);
    EXPECT_EQ(size.width % 16, 0);
    EXPECT_EQ(size.height % 16, 0);
}

// The form background is the dialog background cut short: same left, top and width, but fewer
// rows.
TEST(SkinParts, CutPartsAreTheTopLeftOfTheDialogBackground) {
    for (SkinLayout layout : kAllSkinLayouts) {
        PartRect dialog = skinPartRect(layout, kPartDialogBackground);
        PartRect form = skinPartRect(layout, kPartFormBackground);
        EXPECT_EQ(form.left, dialog.left) << skinLayoutName(layout);
        EXPECT_EQ(form.top, dialog.top) << skinLayoutName(layout);
        EXPECT_LT(form.height(), dialog.height()) << skinLayoutName(layout);
        EXPECT_EQ(form.width(), dialog.width()) << skinLayoutName(layout);
    }
}

// Page and dialog backgrounds are exactly the screen size of their layout, for example 320 x 240
// on landscape.
TEST(SkinParts, BackgroundsFitTheScreenTheyAreDrawnFor) {
    for (SkinLayout layout : kAllSkinLayouts) {
        PixelSize screen = skinLayoutScreen(layout);
        for (int part : {kPartPageBackground, kPartDialogBackground}) {
            PartRect r = skinPartRect(layout, part);
            EXPECT_EQ(r.width(), screen.width) << skinLayoutName(layout) << " part " << part;
            EXPECT_EQ(r.height(), screen.height) << skinLayoutName(layout) << " part " << part;
        }
    }
}

// Each listed control is exactly twice as wide and twice as high on the four large layouts as on
// portrait, so a 20 x 20 button becomes 40 x 40.
TEST(SkinParts, ControlsAreTwiceAsLargeOnTwiceAsLargeScreens) {
    for (int part : {kPartCloseButton, kPartPlayButton, kPartIconPhrasebook, kPartSliderTrack, kPartMicrophoneOn,
                     kPartWeatherIcons, kPartMainLabelPlate}) {
        PartRect normal = skinPartRect(SkinLayout::Portrait, part);
        for (SkinLayout layout : {SkinLayout::Wide640, SkinLayout::HighResPortrait, SkinLayout::HighResLandscape,
                                  SkinLayout::VgaPortrait}) {
            PartRect doubled = skinPartRect(layout, part);
            EXPECT_EQ(doubled.width(), 2 * normal.width()) << skinLayoutName(layout) << " part " << part;
            EXPECT_EQ(doubled.height(), 2 * normal.height()) << skinLayoutName(layout) << " part " << part;
        }
    }
}

TEST(SkinParts, VgaPortraitDrawsEveryPortraitPartAtTwiceItsSize) {
    EXPECT_EQ(skinLayoutDoubledFrom(SkinLayout::VgaPortrait), SkinLayout::Portrait);
    EXPECT_EQ(skinSheetOf(SkinLayout::VgaPortrait), SkinSheet::Standard);
    EXPECT_EQ(skinLayoutScale(SkinLayout::VgaPortrait), 2);
    EXPECT_EQ(skinLayoutScreen(SkinLayout::VgaPortrait), (PixelSize{480, 640}));
    for (int part = 0; part < kSkinPartCount; ++part) {
        PartRect normal = skinPartRect(SkinLayout::Portrait, part);
        PartRect doubled = skinPartRect(SkinLayout::VgaPortrait, part);
        // A part neither layout draws is the same stand-in for both.
        if (doubled == normal) continue;
        EXPECT_EQ(doubled.width(), 2 * normal.width()) << "part " << part;
        EXPECT_EQ(doubled.height(), 2 * normal.height()) << "part " << part;
    }
    // What the pages and the main window draw on a portrait screen is
    // drawn afresh, not borrowed at the small size.
    for (int part : {0, 1, 2, 3, 15, 19, 33, 50, 58, 59, 88, 96, 97, 101, 110, 111, 117}) {
        EXPECT_NE(skinPartRect(SkinLayout::VgaPortrait, part), skinPartRect(SkinLayout::Portrait, part)) << part;
    }
    // The main background and bottom edge heights, 628 + 12, add up to the 640 rows of the VGA
    // screen.
    EXPECT_EQ(skinPartRect(SkinLayout::VgaPortrait, kPartMainBackground).height(), 628);
    EXPECT_EQ(skinPartRect(SkinLayout::VgaPortrait, kPartMainBottomEdge).height(), 12);
}

// Skin pictures drawn for the table are stored files: a later layout must
// not move any part of the layouts before it. Each fingerprint covers the
// layout's whole table; change one only when breaking older skins on
// purpose.
std::uint64_t fingerprint(SkinLayout layout) {
    // These are the 64-bit FNV-1a offset basis and prime. Each coordinate is XORed in whole as a
    // 32-bit value rather than byte by byte, and negative coordinates keep their two's-complement
    // bits.
    std::uint64_t hash = 1469598103934665603ull;
    // Rows are folded in table order, so swapping two rows changes the hash even when the set of
    // rectangles is unchanged.
    for (const PartRect& r : skinPartTable(layout)) {
        for (int value : {r.left, r.top, r.right, r.bottom}) {
            hash ^= static_cast<std::uint32_t>(value);
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

TEST(SkinParts, OlderLayoutsKeepEveryRectangle) {
    const std::pair<SkinLayout, std::uint64_t> expected[] = {
        {SkinLayout::Portrait, 0xb354cffcd66e58fcull},         {SkinLayout::Square, 0xfcce1eff5858da1eull},
        {SkinLayout::Landscape, 0x810110a97b7a7918ull},        {SkinLayout::Small, 0xfcbd0f397e1b3e4bull},
        {SkinLayout::Wide640, 0x1a25df806b6a8f7dull},          {SkinLayout::HighResPortrait, 0x47dd04ba7584b5e8ull},
        {SkinLayout::HighResLandscape, 0x9645a240e7930524ull},
    };
    // A mismatch names the layout whose table moved.
    for (const auto& [layout, hash] : expected) {
        EXPECT_EQ(fingerprint(layout), hash) << skinLayoutName(layout);
    }
}

TEST(WeatherIcons, EveryConditionHasItsCellInsideTheStrip) {
    for (SkinLayout layout : kAllSkinLayouts) {
        PartRect strip = skinPartRect(layout, kPartWeatherIcons);
        std::set<std::pair<int, int>> cells;
        // Conditions run from 0 up to and including kWeatherIconNoData. Each cell must fit the
        // strip and be 24 pixels wide per unit of scale, so 48 on doubled layouts. Its top-left
        // corner must also be one that no other condition uses.
        for (int condition = 0; condition <= kWeatherIconNoData; ++condition) {
            PartRect r = weatherIconRect(layout, condition);
            EXPECT_GE(r.left, strip.left);
            EXPECT_GE(r.top, strip.top);
            EXPECT_LE(r.right, strip.right);
            EXPECT_LE(r.bottom, strip.bottom);
            EXPECT_EQ(r.width(), 24 * skinLayoutScale(layout));
            EXPECT_TRUE(cells.insert({r.left, r.top}).second) << condition;
        }
    }
    // A condition past the table, here 3200, falls back to the no-data cell. weatherIconIndex maps
    // -1 to the no-data index and passes 47 through unchanged.
    EXPECT_EQ(weatherIconRect(SkinLayout::Portrait, 3200), weatherIconRect(SkinLayout::Portrait, kWeatherIconNoData));
    EXPECT_EQ(weatherIconIndex(-1), kWeatherIconNoData);
    EXPECT_EQ(weatherIconIndex(47), 47);
}

}  // namespace
