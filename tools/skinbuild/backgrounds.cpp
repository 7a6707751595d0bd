/*
 * Paints the skin's bitmaps with Qt. Each public function makes a canvas of the layout's screen
 * size, or of a given size, filled with a theme colour. It opens an antialiased painter and layers
 * shared pieces on it: the header band, the soft-key bar, the emblem, the name, the flight arc,
 * and cards from the paint kit. Every length is a multiple of the layout's integer scale s.
 * Positions come from the app's layout geometry, so the pictures line up with the widgets drawn
 * over them. Clips and transforms are wrapped in save and restore so each piece leaves the painter
 * as it found it.
 */
#include "tools/skinbuild/backgrounds.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <cmath>

#include "app/skin/skin_layout.h"
#include "tools/skinbuild/glyphs.h"
#include "tools/skinbuild/paint_kit.h"

namespace lexaro::skinbuild {

using app::SkinLayout;

namespace {

QImage canvas(QSize size, const QColor& fill) {
    // Premultiplied ARGB, filled at once, so any pixel no piece paints shows the fill colour.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

QSize screenOf(SkinLayout layout) {
    auto s = app::skinLayoutScreen(layout);
    return {s.width, s.height};
}

// The header band: a flat colour, a highlight line on top and the accent
// line at its foot.
void headerBandAt(QPainter& p, const QRectF& band, int s, const SkinTheme& t) {
    p.fillRect(band, t.header);
    // The highlight is s pixels tall at the top and the accent 2s tall at the foot, both painted
    // over the band. With s = 2 that is 2 px on top and 4 px at the bottom.
    p.fillRect(QRectF(band.left(), band.top(), band.width(), s), t.headerHighlight);
    p.fillRect(QRectF(band.left(), band.bottom() - 2 * s, band.width(), 2 * s), t.headerAccent);
}

void softKeyBarAt(QPainter& p, const QRectF& bar, int s, const SkinTheme& t) {
    p.fillRect(bar, t.bar);
    // A line s pixels tall across the top of the bar.
    p.fillRect(QRectF(bar.left(), bar.top(), bar.width(), s), t.barLine);
}

// Painting order matters: body first, then the watermark, then the header, emblem and soft-key bar
// on top.
void chromeBackground(QPainter& p, SkinLayout layout, const SkinTheme& t, const QColor& body, bool watermark) {
    const int s = app::skinLayoutScale(layout);
    app::PageChrome c = app::pageChrome(layout);
    QSize screen = screenOf(layout);
    p.fillRect(QRect(QPoint(0, 0), screen), body);
    if (watermark) {
        // A faint globe in the lower corner of dialogs.
        double r = std::min(screen.width(), screen.height()) * 0.34;
        QPointF centre(screen.width() - r * 0.55, c.softKeyBar.y - r * 0.5);
        // withAlpha is given 7 or 9, which keeps the globe barely visible.
        QColor ink = withAlpha(t.dark ? QColor("#ffffff") : t.primary, t.dark ? 7 : 9);
        p.save();
        // The clip keeps the globe inside the body, out of the header and soft-key bar.
        p.setClipRect(QRectF(0, c.body.y, screen.width(), c.body.height));
        p.setPen(QPen(ink, 2.0 * s));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, r, r);
        p.drawEllipse(centre, r * 0.45, r);
        p.drawLine(QPointF(centre.x() - r, centre.y()), QPointF(centre.x() + r, centre.y()));
        // Qt arc angles are in sixteenths of a degree. This is the lower 70° of a circle of radius
        // 1.2r centred 0.9r above the globe, dipping to 0.3r below its centre. The next arc
        // mirrors it from below.
        p.drawArc(QRectF(centre.x() - r * 1.2, centre.y() - r * 0.9 - r * 1.2, r * 2.4, r * 2.4), 235 * 16, 70 * 16);
        p.drawArc(QRectF(centre.x() - r * 1.2, centre.y() + r * 0.9 - r * 1.2, r * 2.4, r * 2.4), 55 * 16, 70 * 16);
        p.restore();
    }
    headerBandAt(p, QRectF(c.header.x, c.header.y, c.header.width, c.header.height), s, t);
    // The emblem sits in the start-menu corner.
    double e = c.header.height - 6.0 * s;
    // The emblem is the header height less 6s, centred in the band above its 2s accent line and
    // moved down 0.5s. With s = 1 and a 26 px header, e = 20 and y = 2.5.
    drawEmblem(p, QRectF(4.0 * s, (c.header.height - 2.0 * s - e) / 2 + 0.5 * s, e, e), t);
    softKeyBarAt(p, QRectF(c.softKeyBar.x, c.softKeyBar.y, c.softKeyBar.width, c.softKeyBar.height), s, t);
}

void wordmark(QPainter& p, QPointF leftCentre, double pixelSize, const SkinTheme& t) {
    QPainterPath word = textPath(QStringLiteral("Lexaro"), pixelSize, true);
    QRectF b = word.boundingRect();
    // Moves the text so its left edge sits at leftCentre.x and its vertical centre on
    // leftCentre.y.
    QPointF at(leftCentre.x() - b.left(), leftCentre.y() - b.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(t.headerText);
    p.drawPath(word.translated(at));
    // The accent dot after the name.
    double d = pixelSize * 0.16;
    p.setBrush(t.headerAccent);
    // Dot radius d = 0.16 × pixelSize, placed 1.8d past the text's right edge and d above its
    // bottom.
    p.drawEllipse(QPointF(at.x() + b.right() + d * 1.8, at.y() + b.bottom() - d), d, d);
}

// A dotted flight path ending in a small plane, for the main header.
void flightArc(QPainter& p, const QRectF& area, int s, const SkinTheme& t) {
    // Below 40s of width the arc and plane would be cramped, so nothing is drawn.
    if (area.width() < 40 * s) return;
    QPainterPath path;
    QPointF a(area.left(), area.bottom());
    QPointF b(area.right() - 10.0 * s, area.top() + area.height() * 0.3);
    path.moveTo(a);
    // Starts at the bottom-left and ends 10s in from the right at 30% of the height. The control
    // point sits 0.2 heights above the area, so the path bows upwards.
    path.quadTo(QPointF(area.center().x(), area.top() - area.height() * 0.2), b);
    QColor ink = withAlpha(t.headerText, t.dark ? 70 : 90);
    QPen dots(ink, 1.6 * s);
    dots.setCapStyle(Qt::RoundCap);
    // A near-zero dash with round caps makes each dash a dot. Qt dash lengths are in pen widths,
    // so the dots are about 3.2 widths apart.
    dots.setDashPattern({0.01, 3.2});
    p.setPen(dots);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // The plane flies along the path's end.
    double angle = std::atan2(b.y() - path.pointAtPercent(0.93).y(), b.x() - path.pointAtPercent(0.93).x());
    double size = 13.0 * s;
    p.save();
    p.translate(b);
    p.rotate(angle * 180 / kPi);
    GlyphColors k{withAlpha(t.headerText, t.dark ? 150 : 200), t.headerAccent, t.headerText, t.header, t.header};
    // The box spans -0.4 to +0.6 of the size along the heading, so the plane sits mostly ahead of
    // the path's end.
    drawGlyph(p, Glyph::Plane, QRectF(-size * 0.4, -size / 2, size, size), k);
    p.restore();
}

}  // namespace

void drawEmblem(QPainter& p, const QRectF& box, const SkinTheme& t) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The emblem is drawn on a 24-unit grid, so it scales with any box width.
    double u = box.width() / 24.0;
    QRectF tile = box.adjusted(0.5 * u, 0.5 * u, -0.5 * u, -0.5 * u);
    QLinearGradient g(tile.topLeft(), tile.bottomRight());
    if (t.dark) {
        g.setColorAt(0, QColor("#ffc53d"));
        g.setColorAt(1, QColor("#e08a00"));
    } else {
        g.setColorAt(0, QColor("#4d8dff"));
        g.setColorAt(1, QColor("#1f4fb0"));
    }
    // The outline is at least 0.6 px wide, so it stays visible in small emblems.
    p.setPen(QPen(t.dark ? QColor("#ffd77a") : QColor("#6fa2ff"), std::max(0.6, 0.6 * u)));
    p.setBrush(g);
    p.drawRoundedRect(tile, 5.5 * u, 5.5 * u);
    // A speech bubble holding a globe: speaking, travelling.
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(box.left() + 4 * u, box.top() + 4.5 * u, 16 * u, 12.5 * u), 4 * u, 4 * u);
    QPainterPath tail;
    tail.moveTo(box.left() + 7 * u, box.top() + 16 * u);
    tail.lineTo(box.left() + 6 * u, box.top() + 20.5 * u);
    tail.lineTo(box.left() + 11.5 * u, box.top() + 16 * u);
    tail.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#ffffff"));
    // The union fills the bubble and tail as one shape, with no seam where they meet.
    p.drawPath(bubble.united(tail));
    // The bubble's centre: x 4..20 gives 12, y 4.5..17 gives 10.75.
    QPointF c(box.left() + 12 * u, box.top() + 10.75 * u);
    double r = 4.4 * u;
    QColor ink = t.dark ? QColor("#c97800") : QColor("#1f4fb0");
    p.setPen(QPen(ink, 1.1 * u));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    p.drawEllipse(c, r * 0.42, r);
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    p.restore();
}

QImage pageBackground(SkinLayout layout, const SkinTheme& t) {
    QImage image = canvas(screenOf(layout), t.body);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    chromeBackground(p, layout, t, t.body, false);
    return image;
}

// Differs from pageBackground only in the body colour and the watermark.
QImage dialogBackground(SkinLayout layout, const SkinTheme& t) {
    QImage image = canvas(screenOf(layout), t.dialogBody);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    chromeBackground(p, layout, t, t.dialogBody, true);
    return image;
}

// A header of 26s with its emblem placed as in chromeBackground, and no soft-key bar.
QImage popupBackground(QSize size, int s, const SkinTheme& t) {
    QImage image = canvas(size, t.dialogBody);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    int headerH = 26 * s;
    headerBandAt(p, QRectF(0, 0, size.width(), headerH), s, t);
    double e = headerH - 6.0 * s;
    drawEmblem(p, QRectF(4.0 * s, (headerH - 2.0 * s - e) / 2 + 0.5 * s, e, e), t);
    return image;
}

QImage mainWindowPicture(SkinLayout layout, const SkinTheme& t) {
    const int s = app::skinLayoutScale(layout);
    const bool small = layout == SkinLayout::Small;
    QSize screen = screenOf(layout);
    app::MainWindowGeometry g = app::mainWindowGeometry(layout);
    QImage image = canvas(screen, t.body);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);

    // Header: emblem, name, a flight path towards the exit button.
    headerBandAt(p, QRectF(0, 0, screen.width(), g.header.height), s, t);
    // The Small layout uses a fixed 20 px emblem; the others scale 26 by s.
    double e = small ? 20.0 : 26.0 * s;
    double top = (g.header.height - 2.0 * s - e) / 2 + 0.5 * s;
    drawEmblem(p, QRectF(8.0 * s, top, e, e), t);
    // The name is 13s in Small, 19s when the header is at least 42s, and otherwise 16s.
    double nameSize = (small ? 13.0 : (g.header.height >= 42 * s ? 19.0 : 16.0)) * s;
    QPointF nameAt(8.0 * s + e + 7.0 * s, top + e / 2);
    wordmark(p, nameAt, nameSize, t);
    double nameWidth = textPath(QStringLiteral("Lexaro"), nameSize, true).boundingRect().width();
    // The arc runs from 16s past the name to 8s before the exit button; flightArc drops it when
    // that gap is under 40s.
    double arcLeft = nameAt.x() + nameWidth + 16.0 * s;
    double arcRight = g.exitButton.x - 8.0 * s;
    flightArc(p, QRectF(arcLeft, top + e * 0.1, arcRight - arcLeft, e * 0.6), s, t);

    // The panel the service list sits in.
    CardStyle card{t.list, t.cardBorder, t.shadow, 6.0 * s, 3.0 * s, 1.0 * s};
    QRectF panel(g.listPanel.x, g.listPanel.y, g.listPanel.width, g.listPanel.height);
    // The card extends past the panel by 2s at the sides, 1s on top and 3s below, leaving room for
    // its shadow.
    drawCard(p, panel.adjusted(-2.0 * s, -1.0 * s, 2.0 * s, 3.0 * s), card);

    // Soft-key bar and the bottom edge; the microphone sits in a tab that
    // rises from the edge into the bar.
    softKeyBarAt(p, QRectF(0, g.softKeyBar.y, screen.width(), g.softKeyBar.height), s, t);
    p.fillRect(QRectF(0, g.bottomEdgeTop, screen.width(), screen.height() - g.bottomEdgeTop), t.edge);
    p.fillRect(QRectF(0, g.bottomEdgeTop, screen.width(), s), t.edgeHighlight);
    // These layouts raise the tab top 3s instead of 2s below the bar top and leave out the
    // microphone stand.
    const bool low = layout == SkinLayout::Square || layout == SkinLayout::Landscape ||
                     layout == SkinLayout::Wide640 || layout == SkinLayout::HighResLandscape;
    const double cx = g.microphone.x + 2.5 * s;
    const double tabTop = g.softKeyBar.y + (low ? 3.0 : 2.0) * s;
    const double half = 10.0 * s, radius = 6.0 * s;
    QPainterPath tab;
    // The tab is 20s wide with 6s rounded top corners. It rises from s below the edge top to
    // tabTop, so it covers the edge highlight.
    tab.moveTo(cx - half, g.bottomEdgeTop + s);
    tab.lineTo(cx - half, tabTop + radius);
    tab.arcTo(QRectF(cx - half, tabTop, 2 * radius, 2 * radius), 180, -90);
    tab.lineTo(cx + half - radius, tabTop);
    tab.arcTo(QRectF(cx + half - 2 * radius, tabTop, 2 * radius, 2 * radius), 90, -90);
    tab.lineTo(cx + half, g.bottomEdgeTop + s);
    p.setPen(Qt::NoPen);
    p.setBrush(t.edge);
    p.drawPath(tab);
    p.setPen(QPen(t.edgeHighlight, s));
    p.setBrush(Qt::NoBrush);
    // The outline moves 0.5s down so its line lies along the tab's upper rim.
    p.drawPath(tab.translated(0, 0.5 * s));
    // The microphone's holder around the indicator (its head).
    QPen holder(t.wellBorder, 1.3 * s);
    holder.setCapStyle(Qt::RoundCap);
    p.setPen(holder);
    double r = 4.3 * s;
    double cy = g.microphone.y + 5.0 * s;
    // From 180° through 270° in Qt's angles: the lower half circle, a cup under the indicator.
    p.drawArc(QRectF(cx - r, cy - r, 2 * r, 2 * r), 180 * 16, 180 * 16);
    if (!low) {
        // A 2.5s stem and a 6s-wide base under the cup.
        p.drawLine(QPointF(cx, cy + r), QPointF(cx, cy + r + 2.5 * s));
        p.drawLine(QPointF(cx - 3.0 * s, cy + r + 2.8 * s), QPointF(cx + 3.0 * s, cy + r + 2.8 * s));
    }
    return image;
}

QImage phraseListPanel(SkinLayout layout, const SkinTheme& t) {
    const int s = app::skinLayoutScale(layout);
    app::PixelSize size = app::skinPartSize(layout, app::kPartPhraseListBackground);
    app::PhrasePageGeometry g = app::phrasePageGeometry(layout);
    QImage image = canvas({size.width, size.height}, t.body);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    CardStyle style{t.list, t.cardBorder, t.shadow, 6.0 * s, 2.0 * s, 1.0 * s};
    QRectF card = drawCard(p, QRectF(0, 0, size.width, size.height), style);
    // The scroll column on the right.
    double columnLeft = g.listText.x - g.listPanel.x + g.listText.width + 1;
    // The clip keeps the groove inside the card's rounded border.
    QPainterPath inside = roundedPath(card.adjusted(1, 1, -1, -1), 5.0 * s);
    p.save();
    p.setClipPath(inside);
    p.fillRect(QRectF(columnLeft, 0, size.width - columnLeft, size.height), t.groove);
    p.fillRect(QRectF(columnLeft, 0, 1, size.height), t.cardBorder);
    // The track lies between the scroll buttons' inner edges, inset 5s at each end.
    double upBottom = g.scrollUp.y - g.listPanel.y + app::skinPartSize(layout, app::kPartScrollUpButton).height;
    double downTop = g.scrollDown.y - g.listPanel.y;
    double trackX = columnLeft + (size.width - columnLeft) / 2 - 1.0 * s;
    // Only drawn when the gap is over 12s, so the track is always more than 2s long.
    if (downTop - upBottom > 12 * s) {
        p.fillRect(QRectF(trackX, upBottom + 5.0 * s, 2.0 * s, downTop - upBottom - 10.0 * s), t.cardBorder);
    }
    p.restore();
    return image;
}

QImage translationPanel(SkinLayout layout, const SkinTheme& t) {
    const int s = app::skinLayoutScale(layout);
    app::PixelSize size = app::skinPartSize(layout, app::kPartTranslationBackground);
    QImage image = canvas({size.width, size.height}, t.body);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    CardStyle style{t.translation, mix(t.cardBorder, t.translationStripe, 0.25), t.shadow, 6.0 * s, 2.0 * s, 1.0 * s};
    QRectF card = drawCard(p, QRectF(0, 0, size.width, size.height), style);
    p.save();
    p.setClipPath(roundedPath(card.adjusted(1, 1, -1, -1), 5.0 * s));
    // A 3s + 1 pixel stripe on the left, clipped so it follows the rounded corners.
    p.fillRect(QRectF(card.left(), card.top(), 3.0 * s + 1, card.height()), t.translationStripe);
    // A quiet quotation mark in the corner.
    QPainterPath quote = textPath(QString::fromUtf8("\xE2\x80\x9D"), 30.0 * s, true);
    QRectF qb = quote.boundingRect();
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(t.translationStripe, t.dark ? 40 : 55));
    // Places the mark so its right edge is 6s inside the card and its top 5s below the card's top.
    p.drawPath(quote.translated(card.right() - 6.0 * s - qb.right(), card.top() + 5.0 * s - qb.top()));
    p.restore();
    return image;
}

QImage soundWindow(QSize size, int s, const SkinTheme& t) {
    QImage image = canvas(size, t.body);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Same card as the lists, but with corners of radius 8s.
    CardStyle style{t.list, t.cardBorder, t.shadow, 8.0 * s, 2.0 * s, 1.0 * s};
    drawCard(p, QRectF(0, 0, size.width(), size.height()), style);
    return image;
}

QImage headerBand(QSize size, int s, const SkinTheme& t, bool searchIcon) {
    QImage image = canvas(size, t.header);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    headerBandAt(p, QRectF(0, 0, size.width(), size.height()), s, t);
    if (searchIcon) {
        // The circle's diameter is the band height less 10s. It sits 6s from the left, centred
        // above the accent line, and the glyph is inset 20% on each side.
        double d = size.height() - 10.0 * s;
        QRectF box(6.0 * s, (size.height() - 2.0 * s - d) / 2, d, d);
        p.setPen(Qt::NoPen);
        p.setBrush(t.headerButton);
        p.drawEllipse(box);
        GlyphColors k{t.headerGlyph, t.headerAccent, t.headerGlyph, withAlpha(t.headerGlyph, 40), t.headerButton};
        drawGlyph(p, Glyph::Magnifier, box.adjusted(d * 0.2, d * 0.2, -d * 0.2, -d * 0.2), k);
    }
    return image;
}

}  // namespace lexaro::skinbuild
