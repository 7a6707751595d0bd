#include "tools/skinbuild/help_pictures.h"

#include <QPainter>

#include "tools/skinbuild/backgrounds.h"
#include "tools/skinbuild/controls.h"
#include "tools/skinbuild/glyphs.h"
#include "tools/skinbuild/paint_kit.h"

namespace lexaro::skinbuild {

QImage logoPicture() {
    SkinTheme theme = skinTheme(1);
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The emblem is inset 4 pixels on each side of the 64-pixel image, leaving a white margin.
    drawEmblem(p, QRectF(4, 4, 56, 56), theme);
    return image;
}

QImage helpPicture(int row) {
    SkinTheme theme = skinTheme(1);
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QColor tile("#e8effc");
    p.setPen(QPen(QColor("#c9d7f2"), 1));
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(1.5, 1.5, 37, 37), 8, 8);
    GlyphColors k = listGlyphColors(theme);
    // Cut-outs take the tile colour rather than the theme's list colour, so they match the tile
    // they sit on.
    k.background = tile;
    QRectF box(8, 8, 24, 24);
    switch (row) {
    case 1: drawGlyph(p, Glyph::SpeakerWaves, box, k); break;
    case 2:
        // The two 24-unit glyphs overlap by 14 units and span x 3 to 37, so the pair stays centred
        // on 20 in the 40-pixel tile.
        drawGlyph(p, Glyph::Backward, QRectF(3, 8, 24, 24), k);
        drawGlyph(p, Glyph::Forward, QRectF(13, 8, 24, 24), k);
        break;
    case 3: drawGlyph(p, Glyph::UpLevel, box, k); break;
    case 4: drawGlyph(p, Glyph::Help, box, k); break;
    case 5: drawGlyph(p, Glyph::ContextTopics, box, k); break;
    case 6: drawGlyph(p, Glyph::Menu, box, k); break;
    // Row 7, and also any number outside 1 to 6, gets the exit glyph.
    default: drawGlyph(p, Glyph::Exit, box, k); break;
    }
    return image;
}

}  // namespace lexaro::skinbuild
