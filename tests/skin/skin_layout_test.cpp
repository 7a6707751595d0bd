#include <gtest/gtest.h>

#include "app/skin/skin_layout.h"

using namespace lexaro::app;

namespace {

bool within(const PixelBox& inner, const PixelBox& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

PixelBox boxOf(PixelPoint at, SkinLayout layout, int part) {
    PixelSize size = skinPartSize(layout, part);
    return {at.x, at.y, size.width, size.height};
}

bool disjoint(const PixelBox& a, const PixelBox& b) {
    return a.right() < b.x || b.right() < a.x || a.bottom() < b.y || b.bottom() < a.y;
}

TEST(PageChrome, StandardTitleRectangleIsTheOnePagesPaintInto) {
    PageChrome c = pageChrome(SkinLayout::Portrait);
    EXPECT_EQ(c.title.x, 117);
    EXPECT_EQ(c.title.y, 2);
    EXPECT_EQ(c.title.right(), 236);
    EXPECT_EQ(c.title.bottom(), 22);
    EXPECT_EQ(c.startMenuArea, (PixelBox{0, 0, 50, 25}));
}

TEST(PageChrome, PiecesSitInTheirBandsOnEveryForm) {
    for (SkinLayout layout : kAllSkinLayouts) {
        PixelSize s = skinLayoutScreen(layout);
        PixelBox screen{0, 0, s.width, s.height};
        PageChrome c = pageChrome(layout);
        SCOPED_TRACE(skinLayoutName(layout));
        EXPECT_TRUE(within(c.header, screen));
        EXPECT_TRUE(within(c.softKeyBar, screen));
        EXPECT_EQ(c.header.height + c.body.height + c.softKeyBar.height, s.height);
        EXPECT_TRUE(within(boxOf(c.leftSoftKey, layout, kPartSoftKeyLeft), c.softKeyBar));
        EXPECT_TRUE(within(boxOf(c.rightSoftKey, layout, kPartSoftKeyRight), c.softKeyBar));
        EXPECT_TRUE(disjoint(boxOf(c.leftSoftKey, layout, kPartSoftKeyLeft),
                             boxOf(c.rightSoftKey, layout, kPartSoftKeyRight)));
        EXPECT_TRUE(within(boxOf(c.status, layout, kPartStatusPlate), c.header));
    }
}

TEST(MainWindowGeometry, ControlsSitOnTheirPlacesOfThePicture) {
    for (SkinLayout layout : kAllSkinLayouts) {
        SCOPED_TRACE(skinLayoutName(layout));
        MainWindowGeometry g = mainWindowGeometry(layout);
        EXPECT_TRUE(within(boxOf(g.exitButton, layout, kPartCloseButton), g.header));
        EXPECT_TRUE(within(boxOf(g.aboutLabel, layout, kPartMainLabelPlate), g.softKeyBar));
        EXPECT_TRUE(within(boxOf(g.menuLabel, layout, kPartMainLabelPlate), g.softKeyBar));
        PixelBox mic = boxOf(g.microphone, layout, kPartMicrophoneOn);
        EXPECT_TRUE(within(mic, g.softKeyBar));
        EXPECT_TRUE(disjoint(mic, boxOf(g.aboutLabel, layout, kPartMainLabelPlate)));
        EXPECT_TRUE(disjoint(mic, boxOf(g.menuLabel, layout, kPartMainLabelPlate)));
        EXPECT_TRUE(within(g.list, g.listPanel));
        EXPECT_GT(g.listPanel.y, g.header.bottom());
        EXPECT_LT(g.listPanel.bottom(), g.softKeyBar.y);
    }
}

TEST(PhrasePageGeometry, PanelsAndButtonsDoNotCollide) {
    for (SkinLayout layout : kAllSkinLayouts) {
        SCOPED_TRACE(skinLayoutName(layout));
        PageChrome c = pageChrome(layout);
        PhrasePageGeometry g = phrasePageGeometry(layout);
        PixelBox list = boxOf(g.listPanel, layout, kPartPhraseListBackground);
        PixelBox translation = boxOf(g.translation, layout, kPartTranslationBackground);
        EXPECT_TRUE(within(list, c.body));
        EXPECT_TRUE(within(translation, c.body));
        EXPECT_TRUE(disjoint(list, translation));
        EXPECT_TRUE(within(g.listText, list));
        PixelBox up = boxOf(g.scrollUp, layout, kPartScrollUpButton);
        PixelBox down = boxOf(g.scrollDown, layout, kPartScrollDownButton);
        EXPECT_TRUE(within(up, list));
        EXPECT_TRUE(within(down, list));
        EXPECT_TRUE(disjoint(up, g.listText));
        EXPECT_TRUE(disjoint(down, g.listText));
        PixelBox play = boxOf(g.playButton, layout, kPartPlayButton);
        EXPECT_TRUE(within(play, c.softKeyBar));
        EXPECT_TRUE(disjoint(play, boxOf(c.leftSoftKey, layout, kPartSoftKeyLeft)));
        EXPECT_TRUE(disjoint(play, boxOf(c.rightSoftKey, layout, kPartSoftKeyRight)));
    }
}

TEST(SoundWindowGeometry, SliderAndIconFitTheWindow) {
    for (SkinLayout layout : kAllSkinLayouts) {
        SCOPED_TRACE(skinLayoutName(layout));
        PixelSize window = skinPartSize(layout, kPartSoundWindowBackground);
        SoundWindowGeometry g = soundWindowGeometry(layout);
        PixelBox whole{0, 0, window.width, window.height};
        PixelBox slider = boxOf(g.slider, layout, kPartSliderTrack);
        PixelBox icon = boxOf(g.icon, layout, kPartIconSpeaker);
        EXPECT_TRUE(within(slider, whole));
        EXPECT_TRUE(within(icon, whole));
        EXPECT_TRUE(disjoint(slider, icon));
    }
}

}  // namespace
