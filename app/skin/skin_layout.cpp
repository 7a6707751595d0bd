/*
 * Places the skin's pieces on each layout's screen: page frame, main window, phrase page and sound
 * window. Each builder first checks whether the layout doubles another one and, if so, returns
 * that layout's result with every coordinate and size doubled. Otherwise it computes from the
 * layout's scale s, its screen size and the sizes of the parts involved, read from the packed part
 * table, so pieces follow the skin's drawings. Worked values below are for the 240 x 320 portrait
 * layout, where s is 1.
 */
#include "app/skin/skin_layout.h"

#include <algorithm>
#include <optional>

#include "app/skin/main_window_paint.h"

namespace lexaro::app {

namespace {

bool isSmall(SkinLayout layout) { return layout == SkinLayout::Small; }

// Square and landscape screens are 240 pixels high (480 at twice the size)
// and get the lower header and bar.
bool isLow(SkinLayout layout) {
    return layout == SkinLayout::Square || layout == SkinLayout::Landscape || layout == SkinLayout::Wide640 ||
           layout == SkinLayout::HighResLandscape;
}

PixelPoint twice(PixelPoint p) { return {2 * p.x, 2 * p.y}; }
PixelBox twice(PixelBox b) { return {2 * b.x, 2 * b.y, 2 * b.width, 2 * b.height}; }

// A layout that doubles another takes that one's geometry doubled, exactly:
// worked out afresh at twice the size, odd centring remainders would shift
// pieces by a pixel against the pictures drawn for them.
std::optional<PageChrome> doubledPageChrome(SkinLayout layout) {
    // skinLayoutDoubledFrom names Portrait for VgaPortrait and nothing for the rest, so only that
    // layout takes the doubled path.
    auto base = skinLayoutDoubledFrom(layout);
    if (!base) return std::nullopt;
    PageChrome c = pageChrome(*base);
    // The start-menu corner is the same 50 x 25 pixels on every screen.
    return PageChrome{.header = twice(c.header),
                      .startMenuArea = c.startMenuArea,
                      .title = twice(c.title),
                      .status = twice(c.status),
                      .headerButtonY = 2 * c.headerButtonY,
                      .body = twice(c.body),
                      .softKeyBar = twice(c.softKeyBar),
                      .leftSoftKey = twice(c.leftSoftKey),
                      .rightSoftKey = twice(c.rightSoftKey)};
}

std::optional<MainWindowGeometry> doubledMainWindowGeometry(SkinLayout layout) {
    auto base = skinLayoutDoubledFrom(layout);
    if (!base) return std::nullopt;
    MainWindowGeometry g = mainWindowGeometry(*base);
    return MainWindowGeometry{.header = twice(g.header),
                              .listPanel = twice(g.listPanel),
                              .list = twice(g.list),
                              .exitButton = twice(g.exitButton),
                              .aboutLabel = twice(g.aboutLabel),
                              .menuLabel = twice(g.menuLabel),
                              .softKeyBar = twice(g.softKeyBar),
                              .bottomEdgeTop = 2 * g.bottomEdgeTop,
                              .microphone = twice(g.microphone)};
}

std::optional<PhrasePageGeometry> doubledPhrasePageGeometry(SkinLayout layout) {
    auto base = skinLayoutDoubledFrom(layout);
    if (!base) return std::nullopt;
    PhrasePageGeometry g = phrasePageGeometry(*base);
    return PhrasePageGeometry{.listPanel = twice(g.listPanel),
                              .listText = twice(g.listText),
                              .scrollUp = twice(g.scrollUp),
                              .scrollDown = twice(g.scrollDown),
                              .translation = twice(g.translation),
                              .playButton = twice(g.playButton)};
}

std::optional<SoundWindowGeometry> doubledSoundWindowGeometry(SkinLayout layout) {
    auto base = skinLayoutDoubledFrom(layout);
    if (!base) return std::nullopt;
    SoundWindowGeometry g = soundWindowGeometry(*base);
    return SoundWindowGeometry{.slider = twice(g.slider), .icon = twice(g.icon)};
}

}  // namespace

PixelSize skinPartSize(SkinLayout layout, int part) {
    if (!isSkinPart(part)) return {};
    PartRect r = skinPartRect(layout, part);
    return {r.width(), r.height()};
}

PageChrome pageChrome(SkinLayout layout) {
    if (auto doubled = doubledPageChrome(layout)) return *doubled;
    const int s = skinLayoutScale(layout);
    const PixelSize screen = skinLayoutScreen(layout);
    const int w = screen.width, h = screen.height;
    PageChrome c;
    int headerH = 26 * s;
    // Small bars are 24 pixels, unscaled. The scale multiplies only the other branch: square and
    // landscape screens get 26 * s, the rest 28 * s, for example 56 on the high-resolution
    // portrait screen.
    int barH = isSmall(layout) ? 24 : (isLow(layout) ? 26 : 28) * s;
    c.header = {0, 0, w, headerH};
    c.startMenuArea = {0, 0, 50, 25};
    // The band has a highlight line on top and the accent line (two lines
    // thick) at its foot.
    PixelSize button = skinPartSize(layout, kPartCloseButton);
    // The button is centred between the top line (s) and the three-line foot: on portrait, (26 - 3
    // - 22) / 2 is 0, so y is 1.
    c.headerButtonY = s + (headerH - 3 * s - button.height) / 2;
    if (isSmall(layout)) {
        // Small screens use fixed, unscaled places.
        c.title = {90, 2, w - 94, 21};
        c.status = {27, 4};
    } else {
        // The title is right-aligned 3 * s from the edge: on portrait it spans x 117 to 236.
        c.title = {w - 123 * s, 2 * s, 120 * s, 21 * s};
        c.status = {54 * s, 4 * s};
    }
    c.body = {0, headerH, w, h - headerH - barH};
    c.softKeyBar = {0, h - barH, w, barH};
    PixelSize key = skinPartSize(layout, kPartSoftKeyLeft);
    int margin = isSmall(layout) ? 2 : 4 * s;
    // The bar's own top line (s) is left out of the centring: on portrait, 292 + 1 + (28 - 1 - 22)
    // / 2 gives 295.
    int keyY = h - barH + s + (barH - s - key.height) / 2;
    c.leftSoftKey = {margin, keyY};
    c.rightSoftKey = {w - margin - key.width, keyY};
    return c;
}

MainWindowGeometry mainWindowGeometry(SkinLayout layout) {
    if (auto doubled = doubledMainWindowGeometry(layout)) return *doubled;
    const int s = skinLayoutScale(layout);
    const PixelSize screen = skinLayoutScreen(layout);
    const int w = screen.width, h = screen.height;
    const bool small = isSmall(layout), low = isLow(layout);
    MainWindowGeometry g;
    int headerH = (small ? 28 : low ? 34 : 42) * s;
    int edge = (low ? 5 : 6) * s;
    // On portrait the bar starts at 290 and the bottom edge at 314, matching the 240 x 314 main
    // background and 6-row bottom edge; this leaves a 24-pixel bar.
    int barTop = h - (low ? 26 : 30) * s;
    g.header = {0, 0, w, headerH};
    g.bottomEdgeTop = h - edge;
    g.softKeyBar = {0, barTop, w, g.bottomEdgeTop - barTop};
    int margin = small ? 2 : 4 * s;
    // This is the panel's inclusive last row: 285 on portrait, giving a panel from y 46 that is
    // 240 high.
    int panelBottom = barTop - margin - 1;
    g.listPanel = {margin, headerH + margin, w - 2 * margin, panelBottom - headerH - margin + 1};
    int inset = 3 * s;
    g.list = {g.listPanel.x + inset, g.listPanel.y + inset, g.listPanel.width - 2 * inset,
              g.listPanel.height - 2 * inset};
    PixelSize close = skinPartSize(layout, kPartCloseButton);
    // On portrait, the 22-pixel close button sits at (210, 10).
    g.exitButton = {w - (small ? 4 : 8 * s) - close.width, (headerH - close.height) / 2};
    // Plates sit below the bar's top line.
    PixelSize plate = skinPartSize(layout, kPartMainLabelPlate);
    // On portrait, (24 - 1 - 20) / 2 is 1, which puts both plates at y 292.
    int plateY = barTop + s + (g.softKeyBar.height - s - plate.height) / 2;
    g.aboutLabel = {margin, plateY};
    g.menuLabel = {w - margin - plate.width, plateY};
    ScreenForm form{w, h, u"PocketPC"};
    // The microphone place comes from mainWindowMicrophonePosition for a form of this screen's
    // size.
    g.microphone = mainWindowMicrophonePosition(form);
    return g;
}

PhrasePageGeometry phrasePageGeometry(SkinLayout layout) {
    if (auto doubled = doubledPhrasePageGeometry(layout)) return *doubled;
    const int s = skinLayoutScale(layout);
    const PixelSize screen = skinLayoutScreen(layout);
    const PageChrome chrome = pageChrome(layout);
    // Landscape screens put the translation panel beside the list; the rest put it below.
    const bool side = layout == SkinLayout::Landscape || layout == SkinLayout::Wide640 ||
                      layout == SkinLayout::HighResLandscape;
    const int margin = isSmall(layout) ? 2 : 4 * s;
    const int gap = isSmall(layout) ? 2 : 3 * s;
    PhrasePageGeometry g;
    PixelSize list = skinPartSize(layout, kPartPhraseListBackground);
    g.listPanel = {margin, chrome.body.y + 2 * s};
    // On portrait, the 232 x 158 list at (4, 28) puts the translation at (4, 189). On landscape,
    // with a 188-wide list, it goes to (196, 28).
    g.translation = side ? PixelPoint{g.listPanel.x + list.width + margin, g.listPanel.y}
                         : PixelPoint{margin, g.listPanel.y + list.height + gap};
    // The scroll column keeps its buttons clear of the panel's round corners.
    PixelSize scroll = skinPartSize(layout, kPartScrollUpButton);
    int inset = 3 * s;
    int edge = 4 * s, end = 5 * s;
    int column = scroll.width + 2 * edge;
    // On portrait, the up button sits at (210, 33) and the down button at (210, 163).
    g.scrollUp = {g.listPanel.x + list.width - edge - scroll.width, g.listPanel.y + end};
    g.scrollDown = {g.scrollUp.x, g.listPanel.y + list.height - end - scroll.height};
    // The text stops short of the scroll column, which is 22 + 2 * 4 = 30 wide on portrait,
    // leaving 199 x 152.
    g.listText = {g.listPanel.x + inset, g.listPanel.y + inset, list.width - column - inset, list.height - 2 * inset};
    PixelSize play = skinPartSize(layout, kPartPlayButton);
    int playY = chrome.softKeyBar.y + s + (chrome.softKeyBar.height - s - play.height) / 2;
    // The button is centred across the screen; the min keeps it on screen if the bar's centring
    // would push it past the foot. Portrait gives (108, 294).
    g.playButton = {(screen.width - play.width) / 2, std::min(playY, screen.height - play.height)};
    return g;
}

SoundWindowGeometry soundWindowGeometry(SkinLayout layout) {
    if (auto doubled = doubledSoundWindowGeometry(layout)) return *doubled;
    const int s = skinLayoutScale(layout);
    PixelSize window = skinPartSize(layout, kPartSoundWindowBackground);
    PixelSize slider = skinPartSize(layout, kPartSliderTrack);
    PixelSize icon = skinPartSize(layout, kPartIconSpeaker);
    SoundWindowGeometry g;
    // On portrait, in the 48-high window, the icon sits at (6, 16) and the slider at (26, 12).
    g.icon = {6 * s, (window.height - icon.height) / 2};
    g.slider = {g.icon.x + icon.width + 4 * s, (window.height - slider.height) / 2};
    return g;
}

}  // namespace lexaro::app
