/*
 * Paints the skin's single controls and marks (soft-key plates, round and square buttons, check
 * boxes, tabs, progress bars, slider parts, tiles, clock faces) into caller-supplied boxes, with
 * every colour taken from the SkinTheme. Button-like controls build an outline, with plateShape or
 * roundedPath, and pass it to raisedFace or sunkenFace according to the Face state. Icons are
 * handed to drawGlyph with a GlyphColors set, either from listGlyphColors or a single ink chosen
 * by contrastOn for the face it sits on. The functions set the pen and brush they need before
 * drawing and leave them changed afterwards; only clipping is wrapped in save/restore.
 */
#include "tools/skinbuild/controls.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "tools/skinbuild/paint_kit.h"

namespace lexaro::skinbuild {

namespace {

// Builds a closed outline traced clockwise from the top-left, with a quarter arc at each corner.
// Each end uses either a full half-height radius or a small fixed one: for a 20-high box the
// rounded end has radius 10 and the other end radius 4.
QPainterPath plateShape(const QRectF& r, PlateShape shape) {
    double round = r.height() / 2;
    double corner = 4;
    // Left keeps its left end fully round and squares off the right end, Right is the mirror, and
    // Pill rounds both ends.
    double left = shape == PlateShape::Right ? corner : round;
    double right = shape == PlateShape::Left ? corner : round;
    QPainterPath path;
    path.moveTo(r.left() + left, r.top());
    path.lineTo(r.right() - right, r.top());
    path.arcTo(QRectF(r.right() - 2 * right, r.top(), 2 * right, 2 * right), 90, -90);
    path.lineTo(r.right(), r.bottom() - right);
    path.arcTo(QRectF(r.right() - 2 * right, r.bottom() - 2 * right, 2 * right, 2 * right), 0, -90);
    path.lineTo(r.left() + left, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * left, 2 * left, 2 * left), 270, -90);
    path.lineTo(r.left(), r.top() + left);
    path.arcTo(QRectF(r.left(), r.top(), 2 * left, 2 * left), 180, -90);
    path.closeSubpath();
    return path;
}

// A raised face: fill, a highlight along the top, a border.
void raisedFace(QPainter& p, const QPainterPath& shape, const QColor& fill, const QColor& highlight,
                const QColor& border) {
    // Three passes over the same shape: the flat fill, then a translucent highlight over it, then
    // the border last so neither fill covers the 1-pixel edge.
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(shape);
    QRectF b = shape.boundingRect();
    QLinearGradient shine(b.topLeft(), b.bottomLeft());
    // The highlight starts at alpha 150 at the top and fades to nothing by half the height, so the
    // lower half shows only the fill.
    shine.setColorAt(0, withAlpha(highlight, 150));
    shine.setColorAt(0.5, withAlpha(highlight, 0));
    p.setBrush(shine);
    p.drawPath(shape);
    p.setPen(QPen(border, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

// A pressed face: fill, a shadow inside along the top, a border.
void sunkenFace(QPainter& p, const QPainterPath& shape, const QColor& fill, const QColor& border) {
    // Same three-pass order as raisedFace, but the overlay is black and fades out by 35% of the
    // height, which reads as a shadow under the top edge of a pressed face.
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(shape);
    QRectF b = shape.boundingRect();
    QLinearGradient shade(b.topLeft(), b.bottomLeft());
    shade.setColorAt(0, QColor(0, 0, 0, 60));
    shade.setColorAt(0.35, QColor(0, 0, 0, 0));
    p.setBrush(shade);
    p.drawPath(shape);
    p.setPen(QPen(border, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

QColor contrastOn(const QColor& background) {
    // Perceived brightness as a weighted sum whose weights add up to 1000. White gives 255 and
    // gets the dark ink; a colour of (0, 120, 215) gives (0 + 70440 + 24510) / 1000 = 94 and gets
    // white.
    int brightness = (background.red() * 299 + background.green() * 587 + background.blue() * 114) / 1000;
    return brightness > 150 ? QColor("#1d2433") : QColor("#ffffff");
}

}  // namespace

// Dark themes use a fixed light colour and the accent for the first two slots; light themes use
// the theme's primary and secondary. The last slot is always the list colour, so cut-outs in a
// glyph match a list background.
GlyphColors listGlyphColors(const SkinTheme& t) {
    if (t.dark) return {QColor("#cfd4dc"), t.accent, t.neutral, QColor("#363a41"), t.list};
    return {t.primary, t.secondary, t.neutral, QColor("#e3ebfb"), t.list};
}

void drawSoftKeyPlate(QPainter& p, const QRectF& box, PlateShape shape, Face face, const SkinTheme& t) {
    // Insetting by half a pixel puts the 1-pixel border on pixel centres, so it stays inside the
    // box and is drawn sharp rather than smeared over two pixels.
    QPainterPath path = plateShape(box.adjusted(0.5, 0.5, -0.5, -0.5), shape);
    if (face == Face::Pressed) {
        sunkenFace(p, path, t.platePressed, t.platePressedBorder);
    } else {
        raisedFace(p, path, t.plate, t.plateHighlight, t.plateBorder);
    }
}

void drawHeaderButton(QPainter& p, const QRectF& box, Glyph glyph, Face face, const SkinTheme& t) {
    QRectF circle = box.adjusted(1, 1, -1, -1);
    QColor fill = face == Face::Pressed ? t.headerButtonPressed
                  : face == Face::Disabled ? mix(t.header, t.headerButton, 0.45)
                                           : t.headerButton;
    // A pressed button gets a border lightened from its own pressed colour; the normal and
    // disabled faces share the header highlight.
    p.setPen(QPen(face == Face::Pressed ? mix(t.headerButtonPressed, Qt::white, 0.3) : t.headerHighlight, 1));
    p.setBrush(fill);
    p.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    QColor ink = face == Face::Pressed ? contrastOn(t.headerButtonPressed)
                 : face == Face::Disabled ? withAlpha(t.headerGlyph, 80)
                                          : t.headerGlyph;
    // The glyph square is inset by 22% on each side, so it takes 56% of the circle: a 30-pixel box
    // gives a 28-pixel circle and a glyph box of about 15.7 pixels.
    double inset = circle.width() * 0.22;
    // All three ink slots get the same colour and the last two get the fill, so the glyph is drawn
    // in one colour and its cut-outs blend into the button face.
    GlyphColors k{ink, ink, ink, fill, fill};
    drawGlyph(p, glyph, circle.adjusted(inset, inset, -inset, -inset), k);
}

void drawPlayButton(QPainter& p, const QRectF& box, Face face, const SkinTheme& t) {
    QRectF circle = box.adjusted(0.5, 0.5, -0.5, -0.5);
    QColor top, bottom, ring, ink;
    if (face == Face::Disabled) {
        top = mix(t.bar, t.neutral, 0.25);
        bottom = mix(t.bar, t.neutral, 0.35);
        ring = mix(t.bar, t.neutral, 0.45);
        ink = withAlpha(t.dark ? QColor("#ffffff") : QColor("#ffffff"), 170);
    } else if (face == Face::Pressed) {
        top = t.accentDark;
        bottom = t.accent;
        ring = t.accentLight;
        ink = contrastOn(t.accent);
    } else {
        top = t.accentLight;
        bottom = t.accent;
        ring = t.accentDark;
        ink = contrastOn(t.accent);
    }
    QLinearGradient g(circle.topLeft(), circle.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    // A slightly thicker ring on the pressed face makes the lighter ring stand out against the
    // dark gradient top.
    p.setPen(QPen(ring, face == Face::Pressed ? 1.5 : 1));
    p.setBrush(g);
    p.drawEllipse(circle);
    double inset = circle.width() * 0.2;
    GlyphColors k{ink, ink, ink, bottom, bottom};
    drawGlyph(p, Glyph::SpeakerWaves, circle.adjusted(inset, inset, -inset, -inset), k);
}

// radius sets the corner rounding; the icon keeps list-style colours and is centred in a square
// even when the box is not square.
void drawSmallButton(QPainter& p, const QRectF& box, Glyph glyph, Face face, const SkinTheme& t, double radius) {
    QPainterPath shape = roundedPath(box.adjusted(0.5, 0.5, -0.5, -0.5), radius);
    if (face == Face::Pressed) {
        sunkenFace(p, shape, t.buttonPressed, t.buttonPressedBorder);
    } else {
        raisedFace(p, shape, t.button, t.buttonHighlight, t.buttonBorder);
    }
    GlyphColors k = listGlyphColors(t);
    // The cut-out colour must follow the face state, or cut-outs would show the normal face colour
    // on a pressed button.
    k.background = face == Face::Pressed ? t.buttonPressed : t.button;
    // The glyph side is 68% of the shorter box side: a 40×30 box gives an inset of 4.8 and a
    // 20.4-pixel glyph square centred in the box.
    double inset = std::min(box.width(), box.height()) * 0.16;
    double side = std::min(box.width(), box.height()) - 2 * inset;
    QRectF glyphBox(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    drawGlyph(p, glyph, glyphBox, k);
}

// Covers all three Face values; the disabled face is a flat fill and border with no highlight or
// shadow, so it never looks clickable.
void drawPushButton(QPainter& p, const QRectF& box, Face face, const SkinTheme& t) {
    QPainterPath shape = roundedPath(box.adjusted(0.5, 0.5, -0.5, -0.5), 5);
    switch (face) {
    case Face::Normal:
        raisedFace(p, shape, t.button, t.buttonHighlight, t.buttonBorder);
        break;
    case Face::Pressed:
        sunkenFace(p, shape, t.buttonPressed, t.buttonPressedBorder);
        break;
    case Face::Disabled:
        p.setPen(QPen(t.buttonDisabledBorder, 1));
        p.setBrush(t.buttonDisabled);
        p.drawPath(shape);
        break;
    }
}

void drawStatusPlate(QPainter& p, const QRectF& box, bool active, const SkinTheme& t) {
    // The radius is half the inset rectangle's height: a 20-high box becomes 19 high with radius
    // 9.5, a full pill.
    QPainterPath shape = roundedPath(box.adjusted(0.5, 0.5, -0.5, -0.5), box.height() / 2 - 0.5);
    QColor fill = active ? t.statusActive : t.status;
    p.setPen(QPen(active ? mix(t.statusActive, Qt::white, 0.35) : t.headerHighlight, 1));
    p.setBrush(fill);
    p.drawPath(shape);
}

void drawStatusIcon(QPainter& p, const QRectF& box, Glyph glyph, bool onActivePlate, const SkinTheme& t) {
    // Picks the same colour drawStatusPlate uses for the same flag, so onActivePlate must match
    // the plate's state for the ink contrast to hold.
    QColor face = onActivePlate ? t.statusActive : t.status;
    QColor ink = contrastOn(face);
    GlyphColors k{ink, ink, ink, face, face};
    drawGlyph(p, glyph, box, k);
}

void drawCheckBox(QPainter& p, const QRectF& box, bool checked, const SkinTheme& t) {
    // The 1.5 inset leaves a 1-pixel margin and puts the border on pixel centres.
    QRectF r = box.adjusted(1.5, 1.5, -1.5, -1.5);
    if (checked) {
        QColor fill = t.dark ? t.accent : t.primary;
        p.setPen(QPen(mix(fill, Qt::black, 0.15), 1));
        p.setBrush(fill);
        p.drawRoundedRect(r, 3, 3);
        QColor ink = contrastOn(fill);
        // The check is drawn one more pixel inside the box, in ink chosen by contrastOn for the
        // fill.
        drawGlyph(p, Glyph::Check, r.adjusted(1, 1, -1, -1), {ink, ink, ink, fill, fill});
    } else {
        p.setPen(QPen(t.buttonBorder, 1));
        p.setBrush(t.list);
        p.drawRoundedRect(r, 3, 3);
    }
}

void drawRadio(QPainter& p, const QRectF& box, bool checked, const SkinTheme& t) {
    QRectF r = box.adjusted(1.5, 1.5, -1.5, -1.5);
    QColor on = t.dark ? t.accent : t.primary;
    p.setPen(QPen(checked ? on : t.buttonBorder, checked ? 1.5 : 1));
    p.setBrush(t.list);
    p.drawEllipse(r);
    if (checked) {
        p.setPen(Qt::NoPen);
        p.setBrush(on);
        // The inner dot's radius is 27% of the ring's width: a 16-pixel box gives a 13-pixel ring
        // and a dot of radius about 3.5.
        p.drawEllipse(r.center(), r.width() * 0.27, r.width() * 0.27);
    }
}

void drawTab(QPainter& p, const QRectF& box, bool active, const SkinTheme& t) {
    QRectF r = box.adjusted(0.5, 0.5, -0.5, 0);
    QPainterPath shape;
    double radius = 5;
    // The path starts and ends one pixel below the box and is left open, so the stroke draws the
    // sides and top but not the bottom; the fill still closes it.
    shape.moveTo(r.left(), r.bottom() + 1);
    shape.lineTo(r.left(), r.top() + radius);
    shape.arcTo(QRectF(r.left(), r.top(), 2 * radius, 2 * radius), 180, -90);
    shape.lineTo(r.right() - radius, r.top());
    shape.arcTo(QRectF(r.right() - 2 * radius, r.top(), 2 * radius, 2 * radius), 90, -90);
    shape.lineTo(r.right(), r.bottom() + 1);
    // An active tab has no bottom line, so it opens into the card below, and a 2.5-pixel accent
    // strip clipped to the tab's rounded top marks it.
    if (active) {
        p.setPen(QPen(t.cardBorder, 1));
        p.setBrush(t.list);
        p.drawPath(shape);
        p.save();
        p.setClipPath(shape);
        p.fillRect(QRectF(r.left(), r.top(), r.width(), 2.5), t.accent);
        p.restore();
    } else {
        p.setPen(QPen(t.cardBorder, 1));
        p.setBrush(mix(t.body, t.cardBorder, 0.35));
        p.drawPath(shape);
        // An inactive tab gets a 1-pixel line across its bottom, separating it from the card the
        // active tab opens into.
        p.fillRect(QRectF(box.left(), box.bottom() - 1, box.width(), 1), t.cardBorder);
    }
}

void drawProgress(QPainter& p, const QRectF& box, bool fill, const SkinTheme& t) {
    QRectF r = box.adjusted(0.5, 0.5, -0.5, -0.5);
    double radius = r.height() / 2;
    // fill false draws only the empty groove; true draws the filled, striped bar in the same
    // rounded box.
    if (!fill) {
        p.setPen(QPen(t.cardBorder, 1));
        p.setBrush(t.groove);
        p.drawRoundedRect(r, radius, radius);
        return;
    }
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, t.accentLight);
    g.setColorAt(1, t.accent);
    p.setPen(QPen(t.accentDark, 1));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    // Diagonal stripes give the bar its motion.
    p.save();
    p.setClipPath(roundedPath(r, radius));
    p.setPen(QPen(withAlpha(QColor("#ffffff"), 55), r.height() * 0.35));
    // Each stripe rises one bar height over one bar height of horizontal distance (45 degrees) and
    // they repeat every 1.3 heights, starting one height left of the bar so the left end is
    // covered. For a 10-high bar the first stripe starts 10 pixels left of the bar, with 13 pixels
    // between stripes and a pen 3.5 wide; the clip cuts them to the rounded ends.
    for (double x = r.left() - r.height(); x < r.right() + r.height(); x += r.height() * 1.3) {
        p.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
    }
    p.restore();
}

// Fills the row with the selection colour, then a 3-pixel bar down its left edge.
void drawListSelection(QPainter& p, const QRectF& box, const SkinTheme& t) {
    p.fillRect(box, t.selection);
    p.fillRect(QRectF(box.left(), box.top(), 3, box.height()), t.selectionBar);
}

void drawSliderTrack(QPainter& p, const QRectF& box, const SkinTheme& t) {
    // The usable range runs from 8 to width - 18; the loud mark sits in
    // the last 10 pixels before the 8-pixel margin.
    const double w = box.width(), h = box.height();
    const double start = box.left() + 8, end = box.left() + w - 18;
    const double mid = box.top() + h / 2;
    // A wedge that grows from 1.4 pixels tall at the start to 52% of the box height at the end,
    // with a quadratic curve rounding its top-right corner.
    QPainterPath wedge;
    wedge.moveTo(start, mid + 1.2);
    wedge.lineTo(start, mid - 0.2);
    wedge.lineTo(end - 2, mid - h * 0.3);
    wedge.quadTo(end, mid - h * 0.3, end, mid - h * 0.3 + 2);
    wedge.lineTo(end, mid + h * 0.22);
    wedge.lineTo(start, mid + 1.2);
    wedge.closeSubpath();
    QLinearGradient g(start, 0, end, 0);
    g.setColorAt(0, mix(t.list, t.neutral, 0.35));
    g.setColorAt(1, t.dark ? t.accent : t.primary);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(wedge);
    // Eleven ticks below the wedge at each tenth of the range, with positions 0, 5 and 10 drawn 3
    // pixels long and the rest 1.5. For a 118-wide box the range runs from 8 to 100 and the ticks
    // are 9.2 pixels apart.
    for (int i = 0; i <= 10; ++i) {
        double x = start + (end - start) * i / 10.0;
        p.fillRect(QRectF(x - 0.5, mid + h * 0.3, 1, i % 5 == 0 ? 3 : 1.5), t.neutral);
    }
    // The loud mark: boost beyond the normal range.
    QPointF c(box.left() + w - 13, mid);
    p.setPen(Qt::NoPen);
    p.setBrush(t.micOn);
    p.drawEllipse(c, 4.5, 4.5);
    QPen plus(QColor("#ffffff"), 1.4);
    plus.setCapStyle(Qt::RoundCap);
    p.setPen(plus);
    p.drawLine(QPointF(c.x() - 2.2, c.y()), QPointF(c.x() + 2.2, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - 2.2), QPointF(c.x(), c.y() + 2.2));
}

void drawSliderKnob(QPainter& p, const QRectF& box, const SkinTheme& t) {
    // The gradient runs left to right, shading the knob across its width rather than its height.
    QLinearGradient g(box.topLeft(), box.topRight());
    g.setColorAt(0, t.dark ? QColor("#55595f") : QColor("#ffffff"));
    g.setColorAt(1, t.dark ? QColor("#3a3e44") : QColor("#dfe5ef"));
    p.fillRect(box, g);
    p.setPen(QPen(t.dark ? QColor("#6c727b") : QColor("#8e9bb0"), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    QColor grip = t.dark ? t.accent : t.primary;
    // Three 1-pixel grip lines at the vertical centre and 3 pixels above and below it, inset 3
    // pixels from each side.
    for (int i = -1; i <= 1; ++i) p.fillRect(QRectF(box.left() + 3, box.center().y() + i * 3 - 0.5, box.width() - 6, 1), grip);
}

void drawCategoryTile(QPainter& p, const QRectF& box, bool pressed, const SkinTheme& t) {
    // When pressed the shadow colour is fully transparent, so the tile looks flat, and the border
    // switches to the accent.
    CardStyle style{t.list, pressed ? t.accent : t.cardBorder, pressed ? QColor(0, 0, 0, 0) : t.shadow, 7, 2, 1};
    QRectF card = drawCard(p, box, style);
    // Pressed adds a 2-pixel accent ring inside the card; normal instead adds a 3-pixel accent
    // strip along the bottom, clipped to the card's rounded corners.
    if (pressed) {
        p.setPen(QPen(t.accent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(card.adjusted(1, 1, -1, -1), 6, 6);
    } else {
        p.save();
        p.setClipPath(roundedPath(card.adjusted(1, 1, -1, -1), 6));
        p.fillRect(QRectF(card.left(), card.bottom() - 3, card.width(), 3), withAlpha(t.accent, 160));
        p.restore();
    }
}

void drawClockFace(QPainter& p, const QRectF& box, bool large, const SkinTheme& t) {
    QRectF outer = box.adjusted(1, 1, -1, -1);
    QPointF c = outer.center();
    double r = outer.width() / 2;
    // The lambda is called at once to build a circle one pixel smaller than the face, which is the
    // shape handed to drawSoftShadow.
    drawSoftShadow(p, [&] {
        QPainterPath s;
        s.addEllipse(c, r - 1, r - 1);
        return s;
    }(), t.shadow, 1.5, {0, 0.8});
    // The gradient centre sits up and to the left of the face centre, with a radius of 1.3 face
    // radii, so the brightest spot falls in the upper-left.
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.3);
    g.setColorAt(0, mix(t.clockFace, QColor("#ffffff"), 0.5));
    g.setColorAt(1, t.clockFace);
    double rim = large ? 3 : 2;
    p.setPen(QPen(t.clockRim, rim));
    p.setBrush(g);
    // The rim pen is centred on the ellipse, so the radius is reduced by half the rim plus 0.5 to
    // keep the rim's outer edge half a pixel inside the box.
    p.drawEllipse(c, r - rim / 2 - 0.5, r - rim / 2 - 0.5);
    double tickOuter = r - rim - 1.5;
    // Sixty minute positions; the small face skips all but the twelve hour marks. Angle i·π/30
    // with sin for x and −cos for y measures clockwise from twelve o'clock. With r = 20 on a large
    // face the ticks start at 15.5 and a quarter tick runs 3.2 inward.
    for (int i = 0; i < 60; ++i) {
        bool hour = i % 5 == 0;
        if (!hour && !large) continue;
        bool quarter = i % 15 == 0;
        double a = i * kPi / 30;
        double length = quarter ? r * 0.16 : hour ? r * 0.1 : r * 0.04;
        double width = quarter ? (large ? 2.4 : 1.8) : hour ? (large ? 1.5 : 1.1) : 0.8;
        QPen tick(quarter ? t.clockTick : mix(t.clockTick, t.clockFace, hour ? 0.15 : 0.45), width);
        tick.setCapStyle(Qt::FlatCap);
        p.setPen(tick);
        p.drawLine(QPointF(c.x() + tickOuter * std::sin(a), c.y() - tickOuter * std::cos(a)),
                   QPointF(c.x() + (tickOuter - length) * std::sin(a), c.y() - (tickOuter - length) * std::cos(a)));
    }
    if (large) {
        // The numeral is centred by its bounding box, placed 0.6 radii above the centre, at a size
        // of 0.2 radii.
        QPainterPath mark = textPath(QStringLiteral("12"), r * 0.2, true);
        p.setPen(Qt::NoPen);
        p.setBrush(mix(t.clockTick, t.clockFace, 0.2));
        QRectF mb = mark.boundingRect();
        p.drawPath(mark.translated(c.x() - mb.center().x(), c.y() - r * 0.6 - mb.center().y()));
    }
}

void drawMicrophone(QPainter& p, const QRectF& box, bool on, const SkinTheme& t) {
    QRectF capsule = box.adjusted(0.25, 0.25, -0.25, -0.25);
    QColor fill = on ? t.micOn : t.micOff;
    QLinearGradient g(capsule.topLeft(), capsule.topRight());
    g.setColorAt(0, mix(fill, QColor("#ffffff"), on ? 0.45 : 0.3));
    g.setColorAt(1, fill);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // A corner radius of half the width makes the capsule's short ends fully round.
    double radius = capsule.width() / 2;
    p.drawRoundedRect(capsule, radius, radius);
    QColor grille = mix(fill, Qt::black, 0.3);
    // Two 0.7-pixel grille lines at 38% and 60% of the box height, inset 1 pixel from each side.
    for (double y : {box.top() + box.height() * 0.38, box.top() + box.height() * 0.6}) {
        p.fillRect(QRectF(capsule.left() + 1, y, capsule.width() - 2, 0.7), grille);
    }
}

void drawZoomButton(QPainter& p, const QRectF& box, bool zoomIn, const SkinTheme& t) {
    QColor face = t.dark ? QColor("#32363c") : QColor("#ffffff");
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, mix(face, QColor("#ffffff"), 0.2));
    g.setColorAt(1, mix(face, Qt::black, 0.06));
    p.fillRect(box, g);
    p.setPen(QPen(t.dark ? QColor("#5a6069") : QColor("#7c8aa3"), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    GlyphColors k = listGlyphColors(t);
    // Only the first ink slot is replaced, so the plus or minus takes the theme's main colour
    // while the other slots keep list colours.
    k.primary = t.dark ? t.accent : t.primary;
    double inset = box.width() * 0.2;
    drawGlyph(p, zoomIn ? Glyph::Plus : Glyph::Minus, box.adjusted(inset, inset, -inset, -inset), k);
}

}  // namespace lexaro::skinbuild
