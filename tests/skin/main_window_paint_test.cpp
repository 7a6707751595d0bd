/*
 * Checks mainWindowPaintList, the ordered list of placements (part, x, y) the main window paints
 * for a screen form. The last placement is the microphone indicator. One test compares the whole
 * list for sample forms. The others require, for every layout on its own screen, that the pieces
 * before the indicator cover every pixel and that the indicator lies on the screen at the layout's
 * microphone point.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/skin/main_window_paint.h"
#include "app/skin/skin_layout.h"
#include "app/skin/skin_parts.h"

using namespace lexaro::app;

namespace {

struct PaintCase {
    const char* name;
    ScreenForm form;
    bool microphoneOn;
    std::vector<PartPlacement> expected;
};

void PrintTo(const PaintCase& c, std::ostream* os) { *os << c.name; }

class MainWindowPainting : public ::testing::TestWithParam<PaintCase> {};

TEST_P(MainWindowPainting, PartsAndPositionsFollowTheForm) {
    EXPECT_EQ(mainWindowPaintList(GetParam().form, GetParam().microphoneOn), GetParam().expected);
}

// The last entry is the indicator: part 96 with the microphone on, 97 with it off. The VGA
// portrait entries are the portrait ones doubled, for example 314 to 628 and 118, 296 to 236, 592.
INSTANTIATE_TEST_SUITE_P(
    Forms, MainWindowPainting,
    ::testing::Values(
        PaintCase{"Portrait", {240, 320, u"PocketPC"}, false, {{15, 0, 0}, {19, 0, 314}, {97, 118, 296}}},
        PaintCase{"PortraitMicOn", {240, 320, u"PocketPC"}, true, {{15, 0, 0}, {19, 0, 314}, {96, 118, 296}}},
        PaintCase{"Square", {240, 240, u"PocketPC"}, false, {{15, 0, 0}, {19, 0, 235}, {97, 118, 226}}},
        PaintCase{"Landscape", {320, 240, u"PocketPC"}, true,
                  {{16, 0, 0}, {17, 231, 0}, {18, 295, 0}, {20, 0, 235}, {96, 158, 226}}},
        PaintCase{"Wide640", {640, 480, u"PocketPC"}, false,
                  {{16, 0, 0}, {17, 462, 0}, {18, 590, 0}, {20, 0, 470}, {97, 316, 452}}},
        PaintCase{"HighResolutionLandscape", {800, 480, u"PocketPC"}, false,
                  {{112, 0, 0}, {113, 440, 0}, {113, 550, 0}, {18, 750, 0}, {114, 460, 0}, {115, 0, 470},
                   {116, 400, 470}, {97, 396, 452}}},
        PaintCase{"HighResolutionPortrait", {480, 800, u"PocketPC"}, true,
                  {{15, 0, 0}, {109, 0, 625}, {96, 236, 752}}},
        // Factor 2: the portrait positions doubled.
        PaintCase{"VgaPortrait", {480, 640, u"PocketPC"}, false, {{15, 0, 0}, {19, 0, 628}, {97, 236, 592}}},
        PaintCase{"VgaPortraitMicOn", {480, 640, u"PocketPC"}, true, {{15, 0, 0}, {19, 0, 628}, {96, 236, 592}}},
        PaintCase{"Small", {176, 220, u"Smartphone"}, false, {{15, 0, 0}, {19, 0, 314}, {97, 86, 196}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Drawn on the screen each layout is designed for, the background parts
// cover every pixel, and the indicator lies on the picture.
TEST(MainWindowPainting, BackgroundCoversTheWholeScreenOfEveryLayout) {
    for (SkinLayout layout : kAllSkinLayouts) {
        PixelSize screen = skinLayoutScreen(layout);
        ScreenForm form{screen.width, screen.height, u"PocketPC"};
        // One flag per screen pixel, set where some piece is painted.
        std::vector<char> covered(static_cast<size_t>(screen.width * screen.height), 0);
        auto list = mainWindowPaintList(form, false);
        ASSERT_FALSE(list.empty());
        // Every placement except the indicator is counted. Each rectangle is clipped to the
        // screen, so a piece that overhangs adds nothing outside it.
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            PartRect r = skinPartRect(layout, list[i].part);
            for (int y = list[i].y; y < list[i].y + r.height() && y < screen.height; ++y) {
                for (int x = list[i].x; x < list[i].x + r.width() && x < screen.width; ++x) {
                    covered[static_cast<size_t>(y * screen.width + x)] = 1;
                }
            }
        }
        size_t holes = 0;
        for (char c : covered) holes += c == 0;
        EXPECT_EQ(holes, 0u) << skinLayoutName(layout);
        const PartPlacement& mic = list.back();
        PartRect r = skinPartRect(layout, mic.part);
        EXPECT_GE(mic.x, 0);
        EXPECT_LE(mic.x + r.width(), screen.width) << skinLayoutName(layout);
        EXPECT_LE(mic.y + r.height(), screen.height) << skinLayoutName(layout);
    }
}

// The pictures are drawn around the indicator's place (the tab in the
// bar): the window must paint it exactly there.
TEST(MainWindowPainting, IndicatorSitsWhereThePictureWasDrawnForIt) {
    // With the microphone on, the painted indicator must sit exactly on the layout's microphone
    // point.
    for (SkinLayout layout : kAllSkinLayouts) {
        PixelSize screen = skinLayoutScreen(layout);
        auto list = mainWindowPaintList({screen.width, screen.height, u"PocketPC"}, true);
        PixelPoint painted{list.back().x, list.back().y};
        EXPECT_EQ(painted, mainWindowGeometry(layout).microphone) << skinLayoutName(layout);
    }
}

}  // namespace
