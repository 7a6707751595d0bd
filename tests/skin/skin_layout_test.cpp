/*
 * Checks, for every skin layout, the pixel geometry of pages, the main window, the phrase page and
 * the sound window against the screen size and the part sizes in the skin table. Helper boxes are
 * built from a placement point plus a part's size. The tests assert containment, separation and
 * band heights rather than fixed coordinates, except for the standard title rectangle and the
 * start-menu corner. The VGA portrait layout is checked, field by field, to be the portrait layout
 * doubled.
 */
#include <gtest/gtest.h>

#include "app/skin/skin_layout.h"

using namespace lexaro::app;

namespace {

// True when inner lies wholly in outer; edges may coincide.
bool within(const PixelBox& inner, const PixelBox& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

// Turns a placement point into the box the part actually covers there, sized from the layout's
// table, so checks apply to what gets painted rather than to a bare point.
PixelBox boxOf(PixelPoint at, SkinLayout layout, int part) {
    PixelSize size = skinPartSize(layout, part);
    return {at.x, at.y, size.width, size.height};
}

// The comparisons are strict, so two boxes where one's right() equals the other's x count as
// touching and fail this check.
bool disjoint(const PixelBox& a, const PixelBox& b) {
    return a.right() < b.x || b.right() < a.x || a.bottom() < b.y || b.bottom() < a.y;
}

PixelPoint twice(PixelPoint p) { return {2 * p.x, 2 * p.y}; }
// Doubles position and size alike, so {10, 5, 30, 20} becomes {20, 10, 60, 40}.
PixelBox twice(PixelBox b) { return {2 * b.x, 2 * b.y, 2 * b.width, 2 * b.height}; }

// 480 x 640 is the standard portrait screen at twice the size: every piece
// sits exactly where the portrait one does, doubled, so that the pictures
// drawn at twice the size fit it to the pixel.
TEST(VgaPortraitGeometry, IsThePortraitGeometryDoubled) {
    const SkinLayout vga = SkinLayout::VgaPortrait, p = SkinLayout::Portrait;
    PageChrome c = pageChrome(vga), cp = pageChrome(p);
    EXPECT_EQ(c.header, twice(cp.header));
    EXPECT_EQ(c.title, twice(cp.title));
    EXPECT_EQ(c.status, twice(cp.status));
    EXPECT_EQ(c.headerButtonY, 2 * cp.headerButtonY);
    EXPECT_EQ(c.body, twice(cp.body));
    EXPECT_EQ(c.softKeyBar, twice(cp.softKeyBar));
    EXPECT_EQ(c.leftSoftKey, twice(cp.leftSoftKey));
    EXPECT_EQ(c.rightSoftKey, twice(cp.rightSoftKey));
    // The start-menu corner is a fixed 50 x 25 on every screen.
    EXPECT_EQ(c.startMenuArea, (PixelBox{0, 0, 50, 25}));

    MainWindowGeometry m = mainWindowGeometry(vga), mp = mainWindowGeometry(p);
    EXPECT_EQ(m.header, twice(mp.header));
    EXPECT_EQ(m.listPanel, twice(mp.listPanel));
    EXPECT_EQ(m.list, twice(mp.list));
    EXPECT_EQ(m.exitButton, twice(mp.exitButton));
    EXPECT_EQ(m.aboutLabel, twice(mp.aboutLabel));
    EXPECT_EQ(m.menuLabel, twice(mp.menuLabel));
    EXPECT_EQ(m.softKeyBar, twice(mp.softKeyBar));
    EXPECT_EQ(m.bottomEdgeTop, 2 * mp.bottomEdgeTop);
    EXPECT_EQ(m.microphone, twice(mp.microphone));

    PhrasePageGeometry ph = phrasePageGeometry(vga), php = phrasePageGeometry(p);
    EXPECT_EQ(ph.listPanel, twice(php.listPanel));
    EXPECT_EQ(ph.listText, twice(php.listText));
    EXPECT_EQ(ph.scrollUp, twice(php.scrollUp));
    EXPECT_EQ(ph.scrollDown, twice(php.scrollDown));
    EXPECT_EQ(ph.translation, twice(php.translation));
    EXPECT_EQ(ph.playButton, twice(php.playButton));

    SoundWindowGeometry sw = soundWindowGeometry(vga), swp = soundWindowGeometry(p);
    EXPECT_EQ(sw.slider, twice(swp.slider));
    EXPECT_EQ(sw.icon, twice(swp.icon));
}

// Pins the portrait title area to absolute coordinates, because the pages paint their titles into
// exactly this rectangle.
TEST(PageChrome, StandardTitleRectangleIsTheOnePagesPaintInto) {
    PageChrome c = pageChrome(SkinLayout::Portrait);
    EXPECT_EQ(c.title.x, 117);
    EXPECT_EQ(c.title.y, 2);
    EXPECT_EQ(c.title.right(), 236);
    EXPECT_EQ(c.title.bottom(), 22);
    EXPECT_EQ(c.startMenuArea, (PixelBox{0, 0, 50, 25}));
}

TEST(PageChrome, PiecesSitInTheirBandsOnEveryForm) {
    // Every check runs once per layout in kAllSkinLayouts, and SCOPED_TRACE names the layout in
    // any failure.
    for (SkinLayout layout : kAllSkinLayouts) {
        PixelSize s = skinLayoutScreen(layout);
        PixelBox screen{0, 0, s.width, s.height};
        PageChrome c = pageChrome(layout);
        SCOPED_TRACE(skinLayoutName(layout));
        EXPECT_TRUE(within(c.header, screen));
        EXPECT_TRUE(within(c.softKeyBar, screen));
        // The three band heights must add up to the screen height, for example 320 on the portrait
        // form.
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
        // Each control's box uses its own part size. The close button must lie in the header, and
        // both label plates and the microphone must lie in the soft key bar.
        EXPECT_TRUE(within(boxOf(g.exitButton, layout, kPartCloseButton), g.header));
        EXPECT_TRUE(within(boxOf(g.aboutLabel, layout, kPartMainLabelPlate), g.softKeyBar));
        EXPECT_TRUE(within(boxOf(g.menuLabel, layout, kPartMainLabelPlate), g.softKeyBar));
        // The microphone is tested against both label plates, so it may cover neither of them.
        PixelBox mic = boxOf(g.microphone, layout, kPartMicrophoneOn);
        EXPECT_TRUE(within(mic, g.softKeyBar));
        EXPECT_TRUE(disjoint(mic, boxOf(g.aboutLabel, layout, kPartMainLabelPlate)));
        EXPECT_TRUE(disjoint(mic, boxOf(g.menuLabel, layout, kPartMainLabelPlate)));
        EXPECT_TRUE(within(g.list, g.listPanel));
        // The list panel must start below the header's bottom() and end before the soft key bar's
        // top.
        EXPECT_GT(g.listPanel.y, g.header.bottom());
        EXPECT_LT(g.listPanel.bottom(), g.softKeyBar.y);
    }
}

TEST(PhrasePageGeometry, PanelsAndButtonsDoNotCollide) {
    for (SkinLayout layout : kAllSkinLayouts) {
        SCOPED_TRACE(skinLayoutName(layout));
        PageChrome c = pageChrome(layout);
        PhrasePageGeometry g = phrasePageGeometry(layout);
        // The list and translation panels are sized from their background parts and must both sit
        // in the body without overlapping. The scroll buttons must lie inside the list panel but
        // clear of its text area.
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
        // The play button shares the soft key bar with the two soft keys and must miss both.
        PixelBox play = boxOf(g.playButton, layout, kPartPlayButton);
        EXPECT_TRUE(within(play, c.softKeyBar));
        EXPECT_TRUE(disjoint(play, boxOf(c.leftSoftKey, layout, kPartSoftKeyLeft)));
        EXPECT_TRUE(disjoint(play, boxOf(c.rightSoftKey, layout, kPartSoftKeyRight)));
    }
}

TEST(SoundWindowGeometry, SliderAndIconFitTheWindow) {
    for (SkinLayout layout : kAllSkinLayouts) {
        SCOPED_TRACE(skinLayoutName(layout));
        // The frame is the sound window's own background part with its origin at 0,0, so slider
        // and icon positions are relative to that window, not to the screen.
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
