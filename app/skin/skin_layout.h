#pragma once
// Where the skin's pieces go on the screen: the geometry the skin pictures
// are drawn for and the pages place their skinned controls by. One set per
// skin layout (skin_parts.h); all values in screen pixels.

#include "app/skin/skin_parts.h"

namespace lexaro::app {

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int right() const { return x + width - 1; }
    int bottom() const { return y + height - 1; }
    bool operator==(const PixelBox&) const = default;
};

// The frame of a page drawn on the page background (part 0).
struct PageChrome {
    PixelBox header;          // the header band
    PixelBox startMenuArea;   // a tap here opens the system's start menu
    PixelBox title;           // the page title, right-aligned
    PixelPoint status;        // the status plate (parts 31, 32)
    int headerButtonY = 0;    // header buttons (parts 8..14, 21..23) between the band's lines
    PixelBox body;
    PixelBox softKeyBar;
    PixelPoint leftSoftKey;   // parts 4, 5
    PixelPoint rightSoftKey;  // parts 6, 7
};
PageChrome pageChrome(SkinLayout layout);

// The main window over its background (parts 15..20 and 109..116).
struct MainWindowGeometry {
    PixelBox header;
    PixelBox listPanel;       // the framed panel the service list sits in
    PixelBox list;            // the service list itself
    PixelPoint exitButton;    // parts 8, 9
    PixelPoint aboutLabel;    // parts 110, 111
    PixelPoint menuLabel;     // parts 110, 111
    PixelBox softKeyBar;      // above the bottom edge
    int bottomEdgeTop = 0;
    PixelPoint microphone;    // parts 96, 97
};
MainWindowGeometry mainWindowGeometry(SkinLayout layout);

// The phrase page: the phrase list panel (part 50) with its scroll column,
// the translation panel (part 33) and the play button in the soft-key bar.
struct PhrasePageGeometry {
    PixelPoint listPanel;
    PixelBox listText;        // the list's own area, left of the scroll column
    PixelPoint scrollUp;      // parts 27, 28
    PixelPoint scrollDown;    // parts 29, 30
    PixelPoint translation;
    PixelPoint playButton;    // parts 24..26
};
PhrasePageGeometry phrasePageGeometry(SkinLayout layout);

// Inside the sound window (part 101): the slider track (58) and the
// speaker icon (56).
struct SoundWindowGeometry {
    PixelPoint slider;
    PixelPoint icon;
};
SoundWindowGeometry soundWindowGeometry(SkinLayout layout);

// Size of a part in a layout (width and height of its rectangle).
PixelSize skinPartSize(SkinLayout layout, int part);

}  // namespace lexaro::app
