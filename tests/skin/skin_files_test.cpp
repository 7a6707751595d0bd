/*
 * Checks how a skin's file name and path follow from its number and the screen form, how a stored
 * path becomes its high-resolution name, and how a skin number is read back from a path. Here only
 * the 480 x 800 and 800 x 480 forms get the "_L.jpg" name; 240 x 320, 640 x 480 and 480 x 640 keep
 * ".bmp".
 */
#include <gtest/gtest.h>

#include "app/skin/skin_files.h"
#include "platform/device_root.h"
#include "platform/text.h"

using namespace lexaro::app;
using lexaro::platform::utf16ToUtf8;

namespace {

TEST(SkinFiles, NamesFollowTheScreen) {
    ScreenForm standard{240, 320, u"PocketPC"}, wide{640, 480, u"PocketPC"}, vga{480, 640, u"PocketPC"},
        high{480, 800, u"PocketPC"}, highLandscape{800, 480, u"PocketPC"};
    EXPECT_EQ(skinFileName(1, standard), u"LX_skin1.bmp");
    EXPECT_EQ(skinFileName(2, wide), u"LX_skin2.bmp");
    EXPECT_EQ(skinFileName(1, vga), u"LX_skin1.bmp");
    EXPECT_EQ(skinFileName(1, high), u"LX_skin1_L.jpg");
    EXPECT_EQ(skinFileName(2, highLandscape), u"LX_skin2_L.jpg");
    EXPECT_EQ(skinFilePath(2, high), lexaro::platform::programDir() / "LX_skin2_L.jpg");
}

struct RewriteCase {
    const char16_t* stored;
    const char16_t* highResolution;
};

class HighResolutionName : public ::testing::TestWithParam<RewriteCase> {};

// Only the last path component changes. Directories holding ".bmp" or ".jpg" stay as they are, and
// a name already ending "_L.jpg" is kept. The base name keeps its case, and a name not of the
// "LX_skin" form only swaps its extension, so "Other.bmp" becomes "Other.jpg".
TEST_P(HighResolutionName, StartUpRewritesOnlyTheFileName) {
    EXPECT_EQ(utf16ToUtf8(highResolutionSkinPath(GetParam().stored)), utf16ToUtf8(GetParam().highResolution));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, HighResolutionName,
    ::testing::Values(RewriteCase{u"\\Program Files\\LX\\LX_skin2.bmp", u"\\Program Files\\LX\\LX_skin2_L.jpg"},
                      RewriteCase{u"/opt/lexaro/bin/LX_skin1.bmp", u"/opt/lexaro/bin/LX_skin1_L.jpg"},
                      RewriteCase{u"LX_SKIN1.BMP", u"LX_SKIN1_L.jpg"},
                      RewriteCase{u"/opt/lexaro/bin/LX_skin2_L.jpg", u"/opt/lexaro/bin/LX_skin2_L.jpg"},
                      RewriteCase{u"/data/v1.bmp/skins2.jpg/LX_skin2.bmp", u"/data/v1.bmp/skins2.jpg/LX_skin2_L.jpg"},
                      RewriteCase{u"/data/Other.bmp", u"/data/Other.jpg"}));

// The number comes from the file name alone, and the prefix matches in any case. A directory named
// like a skin, or an empty path, gives 0.
TEST(SkinFiles, TheTickedSkinIsTheOneTheFileNameNames) {
    EXPECT_EQ(skinNumberOf(u"/opt/bin/LX_skin1.bmp"), 1);
    EXPECT_EQ(skinNumberOf(u"\\Program Files\\LX\\LX_skin2_L.jpg"), 2);
    EXPECT_EQ(skinNumberOf(u"/opt/lx_skin2.bmp"), 2);
    EXPECT_EQ(skinNumberOf(u"/opt/LX_skin1/custom.bmp"), 0);
    EXPECT_EQ(skinNumberOf(u""), 0);
}

}  // namespace
