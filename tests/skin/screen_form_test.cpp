/*
 * Checks, row by row, how ScreenForm classifies a width, height and platform name: its form flags,
 * the scale factor, the main window dialog id and the skin layout. Each row lists the expected
 * value of every flag, so any one flag that changes is caught.
 */
#include <gtest/gtest.h>

#include "app/skin/screen_form.h"
#include "app/skin/skin_parts.h"
#include "platform/text.h"

using namespace lexaro::app;

namespace {

struct FormCase {
    int width, height;
    const char16_t* platform;
    bool highResolution, wide640, vgaPortrait, smartphone, small, square, landscape;
    int factor;
    int dialogId;
    SkinLayout layout;
};

void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " " << lexaro::platform::utf16ToUtf8(c.platform);
}

class ScreenForms : public ::testing::TestWithParam<FormCase> {};

// portrait is always the opposite of landscape.
TEST_P(ScreenForms, TestsLayoutAndSkinLayoutFollowTheScreen) {
    const auto& c = GetParam();
    ScreenForm form{c.width, c.height, c.platform};
    EXPECT_EQ(form.highResolution(), c.highResolution);
    EXPECT_EQ(form.wide640(), c.wide640);
    EXPECT_EQ(form.vgaPortrait(), c.vgaPortrait);
    EXPECT_EQ(form.smartphone(), c.smartphone);
    EXPECT_EQ(form.small(), c.small);
    EXPECT_EQ(form.square(), c.square);
    EXPECT_EQ(form.landscape(), c.landscape);
    EXPECT_EQ(form.portrait(), !c.landscape);
    EXPECT_EQ(form.factor(), c.factor);
    EXPECT_EQ(mainWindowDialogId(form), c.dialogId);
    EXPECT_EQ(skinLayoutFor(form), c.layout);
}

using L = SkinLayout;
// The platform name matches regardless of case ("smartPHONE"). 800x800 counts as both square and
// high-resolution but still gets HighResPortrait. 220x176 on a smartphone is Small despite being
// landscape. 0x0 falls back to Portrait with factor 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ScreenForms,
    ::testing::Values(
        //        w    h    platform      hi     640    vga    sp     small  square land   f  dialog layout
        FormCase{240, 320, u"PocketPC", false, false, false, false, false, false, false, 1, 102, L::Portrait},
        FormCase{320, 240, u"PocketPC", false, false, false, false, false, false, true, 1, 247, L::Landscape},
        FormCase{240, 240, u"PocketPC", false, false, false, false, false, true, false, 1, 250, L::Square},
        FormCase{480, 800, u"PocketPC", true, false, false, false, false, false, false, 2, 475, L::HighResPortrait},
        FormCase{800, 480, u"PocketPC", true, false, false, false, false, false, true, 2, 480, L::HighResLandscape},
        FormCase{640, 480, u"PocketPC", false, true, false, false, false, false, true, 2, 247, L::Wide640},
        // The same density as 640 x 480, upright: painted at twice the size.
        FormCase{480, 640, u"PocketPC", false, false, true, false, false, false, false, 2, 102, L::VgaPortrait},
        FormCase{240, 320, u"Smartphone", false, false, false, true, false, false, false, 1, 245, L::Portrait},
        FormCase{320, 240, u"smartPHONE", false, false, false, true, false, false, true, 1, 383, L::Landscape},
        FormCase{176, 220, u"Smartphone", false, false, false, false, true, false, false, 1, 430, L::Small},
        FormCase{220, 176, u"Smartphone", false, false, false, false, true, false, true, 1, 430, L::Small},
        FormCase{800, 800, u"PocketPC", true, false, false, false, false, true, false, 2, 250, L::HighResPortrait},
        FormCase{0, 0, u"PocketPC", false, false, false, false, false, false, false, 1, 102, L::Portrait}),
    [](const auto& info) {
        // The name is the size, plus "Smartphone" when the platform is a smartphone, so the two
        // 240x320 rows get different names.
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
               (info.param.smartphone ? "Smartphone" : "");
    });

}  // namespace
