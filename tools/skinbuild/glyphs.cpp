/*
 * Draws the skin's icon set. drawGlyph maps the caller's box onto a 24×24 unit square with a
 * translate and scale, so every case in its switch is written in those units, and then paints one
 * Glyph with the small shape helpers above it. Every colour comes from the five in GlyphColors or
 * blends of them: primary for main shapes, secondary for accents, neutral for fine marks, tint for
 * inner fills, and background for cut-outs that must match the surface behind the icon. The whole
 * draw is bracketed by save/restore, so the transform, render hint, pen and brush set here do not
 * reach the caller; cases that rotate nest their own save/restore.
 */
#include "tools/skinbuild/glyphs.h"

#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "tools/skinbuild/paint_kit.h"

namespace lexaro::skinbuild {

namespace {

// Sets a round-capped pen; no brush is needed because drawLine never fills.
void line(QPainter& p, QPointF a, QPointF b, const QColor& color, double width) {
    p.setPen(roundPen(color, width));
    p.drawLine(a, b);
}

// The brush is cleared so an open polyline is not filled between its ends.
void polyline(QPainter& p, std::initializer_list<QPointF> points, const QColor& color, double width) {
    p.setPen(roundPen(color, width));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF(QList<QPointF>(points)));
}

// NoPen keeps the filled edge exactly on the given points, with no stroke widening it.
void fillPolygon(QPainter& p, std::initializer_list<QPointF> points, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(QPolygonF(QList<QPointF>(points)));
}

void fillRounded(QPainter& p, const QRectF& r, double radius, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(r, radius, radius);
}

void outlineRounded(QPainter& p, const QRectF& r, double radius, const QColor& fill, const QColor& stroke,
                    double width) {
    p.setPen(roundPen(stroke, width));
    // An invalid colour, such as a default-constructed QColor, means outline only; otherwise the
    // shape is also filled.
    p.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(r, radius, radius);
}

void disc(QPainter& p, QPointF c, double r, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(c, r, r);
}

// Same fill rule as outlineRounded: without a fill argument the colour is invalid and only the
// ring is stroked.
void ring(QPainter& p, QPointF c, double r, const QColor& color, double width, const QColor& fill = QColor()) {
    p.setPen(roundPen(color, width));
    p.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    p.drawEllipse(c, r, r);
}

void arc(QPainter& p, QPointF c, double r, double startDeg, double spanDeg, const QColor& color, double width) {
    p.setPen(roundPen(color, width));
    p.setBrush(Qt::NoBrush);
    // drawArc takes whole sixteenths of a degree, counted counter-clockwise from three o'clock.
    // Start −50 with span 100 becomes (−800, 1600): an arc on the right side of the centre.
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), static_cast<int>(startDeg * 16),
              static_cast<int>(spanDeg * 16));
}

// A letter or two as a filled outline centred on a point.
void letters(QPainter& p, const QString& text, QPointF centre, double size, const QColor& color, bool bold = true) {
    QPainterPath path = textPath(text, size, bold);
    QRectF b = path.boundingRect();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // Centring on the bounding box centres the visible ink, not the text baseline, so letters sit
    // optically in the middle.
    p.drawPath(path.translated(centre - b.center()));
}

QPainterPath bubblePath(const QRectF& r, double radius, QPointF tailA, QPointF tailTip, QPointF tailB) {
    QPainterPath body;
    body.addRoundedRect(r, radius, radius);
    QPainterPath tail;
    tail.moveTo(tailA);
    tail.lineTo(tailTip);
    tail.lineTo(tailB);
    tail.closeSubpath();
    // Uniting the tail triangle with the body gives one outline, so the stroked bubbles show no
    // seam where the tail joins.
    return body.united(tail);
}

void speakerBody(QPainter& p, const QColor& color) {
    // A fixed shape in 24-unit coordinates: the body's right edge at x 12.5 is where the sound
    // arcs are centred.
    fillPolygon(p, {{3.5, 9}, {7.5, 9}, {12.5, 4.5}, {12.5, 19.5}, {7.5, 15}, {3.5, 15}}, color);
}

void drawStar(QPainter& p, QPointF c, double outer, double inner, const QColor& color) {
    QPolygonF star;
    // Ten points alternating between outer and inner radius in 36-degree steps, starting at −π/2,
    // which gives five tips with one pointing straight up.
    for (int i = 0; i < 10; ++i) {
        double r = i % 2 == 0 ? outer : inner;
        double a = -kPi / 2 + i * kPi / 5;
        star << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    }
    // Stroking in the fill colour slightly rounds and thickens the tips.
    p.setPen(roundPen(color, 1.2));
    p.setBrush(color);
    p.drawPolygon(star);
}

void globe(QPainter& p, QPointF c, double r, const GlyphColors& k, double width) {
    ring(p, c, r, k.primary, width, k.tint);
    p.setPen(roundPen(k.primary, width * 0.8));
    p.setBrush(Qt::NoBrush);
    // A meridian ellipse 0.45 radii wide, then the equator line across the full width.
    p.drawEllipse(c, r * 0.45, r);
    line(p, {c.x() - r, c.y()}, {c.x() + r, c.y()}, k.primary, width * 0.8);
    // Each curve is the top or bottom of a larger circle whose centre lies 1.35 radii below or
    // above. With r = 9 the circles have radius 10.35 and the curves bow toward the equator,
    // passing 1.8 units from the centre.
    arc(p, {c.x(), c.y() + r * 1.35}, r * 1.15, 60, 60, k.primary, width * 0.7);
    arc(p, {c.x(), c.y() - r * 1.35}, r * 1.15, 240, 60, k.primary, width * 0.7);
}

QPainterPath planePath() {
    // Pointing right, centred on (12, 12).
    QPainterPath path;
    // Traced from the nose at x 21.5, around the upper wing and tail fin, then mirrored about y 12
    // along the lower half.
    path.moveTo(21.5, 12);
    path.cubicTo(21.5, 11, 20.5, 10.6, 19, 10.6);
    path.lineTo(14.5, 10.6);
    path.lineTo(9.5, 3.5);
    path.lineTo(7.5, 3.5);
    path.lineTo(10.5, 10.6);
    path.lineTo(5.5, 10.6);
    path.lineTo(3.8, 8);
    path.lineTo(2.3, 8);
    path.lineTo(3.3, 12);
    path.lineTo(2.3, 16);
    path.lineTo(3.8, 16);
    path.lineTo(5.5, 13.4);
    path.lineTo(10.5, 13.4);
    path.lineTo(7.5, 20.5);
    path.lineTo(9.5, 20.5);
    path.lineTo(14.5, 13.4);
    path.lineTo(19, 13.4);
    path.cubicTo(20.5, 13.4, 21.5, 13, 21.5, 12);
    path.closeSubpath();
    return path;
}

void sunRays(QPainter& p, QPointF c, double inner, double outer, const QColor& color, double width) {
    // Eight rays at 45-degree steps, running from the inner to the outer radius.
    for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4;
        line(p, {c.x() + inner * std::cos(a), c.y() + inner * std::sin(a)},
             {c.x() + outer * std::cos(a), c.y() + outer * std::sin(a)}, color, width);
    }
}

void drawCloud(QPainter& p, const QRectF& r, const QColor& fill, const QColor& outline, double width) {
    QPainterPath cloud = cloudShape(r);
    p.setPen(roundPen(outline, width));
    p.setBrush(fill);
    p.drawPath(cloud);
}

}  // namespace

void drawGlyph(QPainter& p, Glyph glyph, const QRectF& box, const GlyphColors& k) {
    p.save();
    // The scale is set separately for width and height, so a box that is not square stretches the
    // glyph, and pen widths scale too: a 2.6 stroke in a 12-pixel box is 1.3 pixels wide.
    p.translate(box.topLeft());
    p.scale(box.width() / 24.0, box.height() / 24.0);
    p.setRenderHint(QPainter::Antialiasing, true);

    switch (glyph) {
    case Glyph::Close:
        line(p, {7, 7}, {17, 17}, k.primary, 2.6);
        line(p, {17, 7}, {7, 17}, k.primary, 2.6);
        break;
    case Glyph::UpLevel:
        polyline(p, {{6.5, 11.5}, {12, 6}, {17.5, 11.5}}, k.primary, 2.6);
        line(p, {12, 6.5}, {12, 15.5}, k.primary, 2.6);
        line(p, {6, 19}, {18, 19}, k.primary, 2.6);
        break;
    case Glyph::Backward:
        polyline(p, {{14.5, 5.5}, {8, 12}, {14.5, 18.5}}, k.primary, 3);
        break;
    case Glyph::Forward:
        polyline(p, {{9.5, 5.5}, {16, 12}, {9.5, 18.5}}, k.primary, 3);
        break;
    case Glyph::ChevronUp:
        polyline(p, {{5.5, 15}, {12, 8.5}, {18.5, 15}}, k.primary, 3);
        break;
    case Glyph::ChevronDown:
        polyline(p, {{5.5, 9}, {12, 15.5}, {18.5, 9}}, k.primary, 3);
        break;
    case Glyph::SpeakerWaves:
        // Both sound arcs are centred on the speaker's front edge and span −50 to +50 degrees, so
        // they open to the right.
        speakerBody(p, k.primary);
        arc(p, {12.5, 12}, 4.2, -50, 100, k.secondary, 2.2);
        arc(p, {12.5, 12}, 8, -50, 100, k.secondary, 2.2);
        break;
    case Glyph::Speaker:
        speakerBody(p, k.primary);
        arc(p, {12.5, 12}, 5, -50, 100, k.secondary, 2.2);
        break;
    case Glyph::Check:
        polyline(p, {{5.5, 12.5}, {10, 17}, {18.5, 7.5}}, k.primary, 3);
        break;
    case Glyph::Microphone:
        fillRounded(p, QRectF(8.5, 2.5, 7, 12.5), 3.5, k.primary);
        arc(p, {12, 10.5}, 6, 180, 180, k.primary, 2);
        line(p, {12, 16.5}, {12, 20}, k.primary, 2);
        line(p, {8, 21}, {16, 21}, k.primary, 2);
        break;
    case Glyph::FolderClosed:
        fillPolygon(p, {{3, 6}, {9, 6}, {11, 8.5}, {21, 8.5}, {21, 19}, {3, 19}}, k.primary);
        fillRounded(p, QRectF(3, 10, 18, 9.5), 1.2, mix(k.primary, k.tint, 0.35));
        break;
    case Glyph::FolderOpen:
        fillPolygon(p, {{3, 6}, {9, 6}, {11, 8.5}, {19, 8.5}, {19, 11}, {3, 11}}, k.primary);
        fillPolygon(p, {{3, 19}, {6.5, 10.5}, {22, 10.5}, {18.5, 19}}, mix(k.primary, k.tint, 0.35));
        line(p, {3, 7}, {3, 19}, k.primary, 1.4);
        break;
    case Glyph::SpeechBubble: {
        p.setPen(Qt::NoPen);
        p.setBrush(k.primary);
        p.drawPath(bubblePath(QRectF(2.5, 3.5, 19, 13.5), 4, {6.5, 15}, {5.5, 21}, {12, 15}));
        // The text lines are drawn in the background colour, so they look cut out of the filled
        // bubble.
        line(p, {7, 8.5}, {17, 8.5}, k.background, 1.8);
        line(p, {7, 12.2}, {13.5, 12.2}, k.background, 1.8);
        break;
    }
    case Glyph::Star:
        drawStar(p, {12, 12.6}, 10, 4.3, k.secondary);
        break;
    case Glyph::Magnifier:
        ring(p, {10, 10}, 6.2, k.primary, 2.6, k.tint);
        line(p, {14.8, 14.8}, {20.5, 20.5}, k.primary, 3.4);
        break;
    case Glyph::ContextTopics: {
        p.setPen(Qt::NoPen);
        p.setBrush(k.secondary);
        // The back bubble is drawn first; the front one gets a background-colour outline, which
        // separates the two where they overlap.
        p.drawPath(bubblePath(QRectF(9.5, 2.5, 12.5, 9.5), 3, {17, 11}, {19.5, 15}, {19.5, 11}));
        p.setPen(roundPen(k.background, 1.6));
        p.setBrush(k.primary);
        p.drawPath(bubblePath(QRectF(2, 7.5, 14, 10.5), 3, {5, 17}, {4, 21.5}, {10, 17}));
        break;
    }
    case Glyph::Phrasebook: {
        p.setPen(Qt::NoPen);
        p.setBrush(k.secondary);
        p.drawPath(bubblePath(QRectF(10, 8.5, 12.5, 10.5), 3, {18, 18}, {20.5, 22.5}, {14, 18}));
        // The letter sits in the back bubble and is drawn before the front bubble, which may cover
        // part of it.
        letters(p, QString::fromUtf8("\xD0\xAF"), {16.3, 13.6}, 7.5, k.background);
        p.setPen(roundPen(k.background, 1.4));
        p.setBrush(k.primary);
        p.drawPath(bubblePath(QRectF(1.5, 2, 13.5, 11), 3, {4.5, 12}, {3.5, 16.5}, {9, 12}));
        letters(p, QStringLiteral("A"), {8.25, 7.5}, 8, k.background);
        break;
    }
    case Glyph::Guides: {
        QPainterPath left, right;
        left.moveTo(12, 6.5);
        left.cubicTo(9, 4.5, 5, 4.5, 2, 5.5);
        left.lineTo(2, 19);
        left.cubicTo(5, 18, 9, 18, 12, 20);
        left.closeSubpath();
        right.moveTo(12, 6.5);
        right.cubicTo(15, 4.5, 19, 4.5, 22, 5.5);
        right.lineTo(22, 19);
        right.cubicTo(19, 18, 15, 18, 12, 20);
        right.closeSubpath();
        // Two pages as curves meeting at the spine x = 12, lined in neutral, with a ribbon drawn
        // last so it lies over the right page.
        p.setPen(roundPen(k.primary, 1.6));
        p.setBrush(k.tint);
        p.drawPath(left);
        p.drawPath(right);
        for (double y : {9.0, 12.0, 15.0}) {
            line(p, {4.5, y}, {9.5, y + 0.3}, k.neutral, 1.2);
            line(p, {14.5, y + 0.3}, {19.5, y}, k.neutral, 1.2);
        }
        fillPolygon(p, {{16, 4.6}, {19, 4.9}, {19, 10.5}, {17.5, 9.3}, {16, 10.5}}, k.secondary);
        break;
    }
    case Glyph::Currency: {
        fillRounded(p, QRectF(1.5, 5, 15, 10), 1.5, k.primary);
        ring(p, {9, 10}, 2.6, k.tint, 1.3);
        // The coin overlaps the note, and its background-colour outline keeps the two shapes
        // apart.
        ring(p, {16, 15}, 6.5, k.background, 1.6, k.secondary);
        ring(p, {16, 15}, 4.6, mix(k.secondary, k.background, 0.35), 1);
        letters(p, QStringLiteral("$"), {16, 15}, 8.5, k.background);
        break;
    }
    case Glyph::Weather: {
        // The sun goes first so the cloud covers its lower right.
        disc(p, {9, 9}, 4.3, k.secondary);
        sunRays(p, {9, 9}, 6, 8.2, k.secondary, 1.7);
        drawCloud(p, QRectF(6, 9.5, 16.5, 11), k.tint, k.primary, 1.6);
        break;
    }
    case Glyph::Clock:
        ring(p, {12, 12}, 9.3, k.primary, 2.2, k.tint);
        // Steps i = 0, 3, 6 and 9 give four ticks at twelve, three, six and nine o'clock.
        for (int i = 0; i < 12; i += 3) {
            double a = i * kPi / 6;
            line(p, {12 + 7 * std::sin(a), 12 - 7 * std::cos(a)}, {12 + 8 * std::sin(a), 12 - 8 * std::cos(a)},
                 k.neutral, 1.2);
        }
        line(p, {12, 12}, {12, 6.5}, k.primary, 2);
        // The minute hand points down to the right in the secondary colour; the hub disc drawn
        // last hides where the two hands meet.
        line(p, {12, 12}, {15.8, 14.2}, k.secondary, 2);
        disc(p, {12, 12}, 1.4, k.primary);
        break;
    case Glyph::Flights: {
        p.save();
        // Rotating by −35 degrees about the icon centre tilts the right-pointing plane nose-up;
        // save/restore keeps the rotation out of the later cases.
        p.translate(12, 12);
        p.rotate(-35);
        p.translate(-12, -12);
        p.setPen(Qt::NoPen);
        p.setBrush(k.primary);
        p.drawPath(planePath());
        p.restore();
        break;
    }
    case Glyph::Events: {
        QPainterPath ticket;
        ticket.addRoundedRect(QRectF(2, 5.5, 20, 13), 2, 2);
        QPainterPath notches;
        notches.addEllipse(QPointF(2, 12), 2.4, 2.4);
        notches.addEllipse(QPointF(22, 12), 2.4, 2.4);
        p.setPen(Qt::NoPen);
        p.setBrush(k.primary);
        // Subtracting two discs centred on the side edges leaves half-round notches in the ticket.
        p.drawPath(ticket.subtracted(notches));
        // Perforation dashes at y 7.5, 9.9, 12.3 and 14.7; the next step, 17.1, fails the test and
        // stops the loop.
        for (double y = 7.5; y < 17; y += 2.4) line(p, {16, y}, {16, y + 1.1}, k.background, 1);
        drawStar(p, {9.5, 12}, 4.6, 2, k.secondary);
        break;
    }
    case Glyph::Converter:
        polyline(p, {{4, 8}, {19, 8}}, k.primary, 2.4);
        polyline(p, {{15.5, 4.5}, {19.5, 8}, {15.5, 11.5}}, k.primary, 2.4);
        polyline(p, {{20, 16}, {5, 16}}, k.secondary, 2.4);
        polyline(p, {{8.5, 12.5}, {4.5, 16}, {8.5, 19.5}}, k.secondary, 2.4);
        break;
    case Glyph::Maps: {
        QPolygonF map;
        map << QPointF(2, 6) << QPointF(8, 4) << QPointF(16, 6.5) << QPointF(22, 4.5) << QPointF(22, 19)
            << QPointF(16, 21) << QPointF(8, 18.5) << QPointF(2, 20.5);
        p.setPen(roundPen(k.primary, 1.5));
        p.setBrush(k.tint);
        p.drawPolygon(map);
        line(p, {8, 4.5}, {8, 18}, k.primary, 1.2);
        line(p, {16, 7}, {16, 20.5}, k.primary, 1.2);
        QPainterPath pin;
        pin.moveTo(12, 17);
        pin.cubicTo(9, 13, 7.6, 11.2, 7.6, 9.2);
        // The pin is a teardrop: a semicircle of diameter 8.8 across the top, with two curves
        // meeting at a point at (12, 17).
        pin.arcTo(QRectF(7.6, 4.8, 8.8, 8.8), 180, -180);
        pin.cubicTo(16.4, 11.2, 15, 13, 12, 17);
        p.setPen(roundPen(k.background, 1));
        p.setBrush(k.secondary);
        p.drawPath(pin);
        disc(p, {12, 9.2}, 1.7, k.background);
        break;
    }
    case Glyph::Length:
        p.save();
        p.translate(12, 12);
        // The ruler is drawn centred on the origin after the translate and rotated 30 degrees;
        // eight ticks 2.3 apart run from x −8 to 8.1, alternating long and short.
        p.rotate(-30);
        outlineRounded(p, QRectF(-10.5, -3.5, 21, 7), 1.2, k.tint, k.primary, 1.6);
        for (int i = 0; i < 8; ++i) {
            double x = -8 + i * 2.3;
            line(p, {x, -3.5}, {x, i % 2 == 0 ? -0.2 : -1.8}, k.primary, 1.1);
        }
        p.restore();
        break;
    case Glyph::Area:
        outlineRounded(p, QRectF(4, 4, 16, 16), 1, k.tint, k.primary, 1.8);
        line(p, {12, 4.5}, {12, 19.5}, k.neutral, 1.1);
        line(p, {4.5, 12}, {19.5, 12}, k.neutral, 1.1);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(k.secondary, 200));
        // The shaded quadrant is drawn last so it lies over the grid lines.
        p.drawRect(QRectF(5, 5, 6.5, 6.5));
        break;
    case Glyph::Weight: {
        ring(p, {12, 6.5}, 3.2, k.primary, 2);
        QPainterPath body;
        body.moveTo(6.5, 9.5);
        body.lineTo(17.5, 9.5);
        body.lineTo(20.5, 20.5);
        body.lineTo(3.5, 20.5);
        body.closeSubpath();
        p.setPen(roundPen(k.primary, 1.2));
        p.setBrush(k.primary);
        p.drawPath(body);
        letters(p, QStringLiteral("kg"), {12, 15.5}, 6.2, k.background);
        break;
    }
    case Glyph::Volume: {
        QPainterPath jug;
        jug.moveTo(5, 4);
        jug.lineTo(17.5, 4);
        jug.lineTo(16.5, 20.5);
        jug.lineTo(6, 20.5);
        jug.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(k.tint);
        p.drawPath(jug);
        p.save();
        // The lower part of the jug is filled through a clip of its outline; the outline is
        // stroked after the fill so it stays on top.
        p.setClipPath(jug);
        p.fillRect(QRectF(0, 11, 24, 13), k.secondary);
        p.restore();
        p.setPen(roundPen(k.primary, 1.7));
        p.setBrush(Qt::NoBrush);
        p.drawPath(jug);
        // The handle arc runs from −90 to 90 degrees, the right half of a circle, centred on the
        // jug's right edge.
        arc(p, {17.5, 10}, 3.4, -90, 180, k.primary, 1.7);
        for (double y : {7.5, 10.5, 13.5, 16.5}) line(p, {6.5, y}, {9, y}, k.primary, 1.1);
        break;
    }
    case Glyph::Temperature: {
        outlineRounded(p, QRectF(9, 2.5, 6, 14), 3, k.tint, k.primary, 1.6);
        ring(p, {12, 17.5}, 4.3, k.primary, 1.6, k.secondary);
        fillRounded(p, QRectF(10.8, 8, 2.4, 9), 1.2, k.secondary);
        for (double y : {5.5, 8.0, 10.5}) line(p, {15.8, y}, {18, y}, k.neutral, 1.1);
        break;
    }
    case Glyph::Pressure: {
        // A half circle from 0 to 180 degrees forms the top half of the gauge; the five ticks run
        // from 180 degrees to 0 in 45-degree steps, with y subtracted because screen y grows
        // downward.
        arc(p, {12, 14}, 9, 0, 180, k.primary, 2.2);
        for (int i = 0; i <= 4; ++i) {
            double a = kPi - i * kPi / 4;
            line(p, {12 + 6.3 * std::cos(a), 14 - 6.3 * std::sin(a)}, {12 + 7.6 * std::cos(a), 14 - 7.6 * std::sin(a)},
                 k.neutral, 1.2);
        }
        line(p, {12, 14}, {16.5, 8.5}, k.secondary, 2.2);
        disc(p, {12, 14}, 2, k.primary);
        line(p, {4, 19.5}, {20, 19.5}, k.primary, 2);
        break;
    }
    case Glyph::MensWear: {
        QPainterPath shirt;
        shirt.moveTo(8.5, 3.5);
        shirt.lineTo(2.5, 7);
        shirt.lineTo(4.5, 11.5);
        shirt.lineTo(6.5, 10.5);
        shirt.lineTo(6.5, 21);
        shirt.lineTo(17.5, 21);
        shirt.lineTo(17.5, 10.5);
        shirt.lineTo(19.5, 11.5);
        shirt.lineTo(21.5, 7);
        shirt.lineTo(15.5, 3.5);
        shirt.cubicTo(14.5, 5.5, 9.5, 5.5, 8.5, 3.5);
        shirt.closeSubpath();
        p.setPen(roundPen(k.primary, 1.4));
        p.setBrush(k.primary);
        p.drawPath(shirt);
        // The collar and placket are cut out in the background colour over the filled shirt.
        fillPolygon(p, {{8.7, 3.8}, {12, 8}, {15.3, 3.8}, {12, 5.4}}, k.background);
        line(p, {12, 9}, {12, 20}, k.background, 1);
        for (double y : {11.5, 14.5, 17.5}) disc(p, {13.6, y}, 0.75, k.background);
        break;
    }
    case Glyph::LadiesWear: {
        QPainterPath dress;
        dress.moveTo(9, 2.5);
        dress.lineTo(9.5, 6);
        dress.lineTo(8, 10.5);
        dress.lineTo(3.5, 21);
        dress.lineTo(20.5, 21);
        dress.lineTo(16, 10.5);
        dress.lineTo(14.5, 6);
        dress.lineTo(15, 2.5);
        dress.cubicTo(14, 4.5, 10, 4.5, 9, 2.5);
        dress.closeSubpath();
        p.setPen(roundPen(k.secondary, 1.2));
        p.setBrush(k.secondary);
        p.drawPath(dress);
        line(p, {8.2, 10.5}, {15.8, 10.5}, k.background, 1.4);
        break;
    }
    case Glyph::GuidePack:
        fillRounded(p, QRectF(4, 2.5, 15, 19), 1.6, k.primary);
        // A lighter block offset to the right of the cover gives the pages, with a ribbon drawn
        // over them.
        fillRounded(p, QRectF(6.2, 2.5, 12.8, 17), 1, mix(k.primary, k.tint, 0.25));
        line(p, {6.2, 19.5}, {19, 19.5}, k.tint, 1.6);
        fillPolygon(p, {{13.5, 2.5}, {17, 2.5}, {17, 10}, {15.25, 8.6}, {13.5, 10}}, k.secondary);
        break;
    case Glyph::Country:
        globe(p, {12, 12}, 9, k, 1.7);
        break;
    case Glyph::City:
        fillRounded(p, QRectF(2.5, 9, 7, 12.5), 0.8, mix(k.primary, k.tint, 0.35));
        fillRounded(p, QRectF(8.5, 3, 8, 18.5), 0.8, k.primary);
        fillRounded(p, QRectF(15.5, 11, 6, 10.5), 0.8, k.secondary);
        // Four rows of two windows on the middle building, in the background colour so they look
        // cut out.
        for (double y : {6.0, 9.5, 13.0, 16.5}) {
            p.fillRect(QRectF(10.3, y, 1.6, 1.6), k.background);
            p.fillRect(QRectF(13.1, y, 1.6, 1.6), k.background);
        }
        break;
    case Glyph::GetMore:
        disc(p, {12, 12}, 9.5, k.secondary);
        line(p, {12, 7}, {12, 17}, k.background, 2.6);
        line(p, {7, 12}, {17, 12}, k.background, 2.6);
        break;
    case Glyph::LanguagePack: {
        p.setPen(Qt::NoPen);
        p.setBrush(k.primary);
        p.drawPath(bubblePath(QRectF(2, 3, 20, 14.5), 4, {6, 16}, {5, 21.5}, {11.5, 16}));
        letters(p, QStringLiteral("Aa"), {12, 10.2}, 9, k.background);
        break;
    }
    case Glyph::InterfaceLanguage:
        outlineRounded(p, QRectF(2.5, 4, 19, 15), 2, k.tint, k.primary, 1.6);
        fillRounded(p, QRectF(2.5, 4, 19, 4), 1.5, k.primary);
        letters(p, QStringLiteral("A"), {8.5, 13.7}, 7.5, k.primary);
        // The second letter sits in the secondary colour beside the first, under a filled title
        // bar.
        letters(p, QString::fromUtf8("\xD0\xAF"), {15.5, 13.7}, 7.5, k.secondary);
        break;
    case Glyph::Calendar:
        outlineRounded(p, QRectF(3, 4.5, 18, 16.5), 2, k.tint, k.primary, 1.6);
        fillRounded(p, QRectF(3, 4.5, 18, 5), 1.8, k.primary);
        line(p, {7.5, 2.5}, {7.5, 6}, k.neutral, 1.8);
        line(p, {16.5, 2.5}, {16.5, 6}, k.neutral, 1.8);
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 3; ++col) {
                // Two rows of three day cells; only the middle cell of the lower row is in the
                // accent colour.
                QRectF cell(6 + col * 4.4, 12 + row * 4, 2.6, 2.4);
                p.fillRect(cell, row == 1 && col == 1 ? k.secondary : k.neutral);
            }
        }
        break;
    case Glyph::Refresh: {
        // A 270-degree arc starting at 60 degrees; the arrowhead is placed at the arc's start,
        // with its y computed by subtracting the sine to match screen coordinates.
        arc(p, {12, 12}, 7.5, 60, 270, k.primary, 2.6);
        double a = 60 * kPi / 180;
        QPointF tip(12 + 7.5 * std::cos(a), 12 - 7.5 * std::sin(a));
        fillPolygon(p, {tip + QPointF(-4.8, -3), tip + QPointF(1.8, -5.2), tip + QPointF(1, 2.4)}, k.primary);
        break;
    }
    case Glyph::Location:
        ring(p, {12, 12}, 6.5, k.primary, 2);
        // Four strokes from the ring's edge out to radius 10, one in each direction, make the
        // crosshair.
        for (QPointF d : {QPointF(0, -1), QPointF(0, 1), QPointF(-1, 0), QPointF(1, 0)}) {
            line(p, {12 + d.x() * 6.5, 12 + d.y() * 6.5}, {12 + d.x() * 10, 12 + d.y() * 10}, k.primary, 2);
        }
        disc(p, {12, 12}, 2.6, k.secondary);
        break;
    case Glyph::Bookmark:
        fillPolygon(p, {{6, 2.5}, {18, 2.5}, {18, 21.5}, {12, 16.5}, {6, 21.5}}, k.secondary);
        break;
    case Glyph::Destination:
        line(p, {6, 3}, {6, 21.5}, k.primary, 2);
        fillPolygon(p, {{7, 3.5}, {19.5, 3.5}, {16.5, 8}, {19.5, 12.5}, {7, 12.5}}, k.secondary);
        break;
    case Glyph::Info:
        disc(p, {12, 12}, 9.5, k.primary);
        disc(p, {12, 7.3}, 1.6, k.background);
        line(p, {12, 11}, {12, 17}, k.background, 2.6);
        break;
    case Glyph::Help:
        disc(p, {12, 12}, 9.5, k.primary);
        letters(p, QStringLiteral("?"), {12, 12}, 13, k.background);
        break;
    case Glyph::Menu:
        for (double y : {6.5, 12.0, 17.5}) line(p, {4.5, y}, {19.5, y}, k.primary, 2.6);
        break;
    case Glyph::Exit:
        // The arc runs from 125 to 415 degrees, leaving a 70-degree gap centred on the top where
        // the vertical stroke goes.
        arc(p, {12, 13}, 7.5, 125, 290, k.primary, 2.6);
        line(p, {12, 3.5}, {12, 11.5}, k.primary, 2.6);
        break;
    case Glyph::Plus:
        line(p, {12, 5}, {12, 19}, k.primary, 3);
        line(p, {5, 12}, {19, 12}, k.primary, 3);
        break;
    case Glyph::Minus:
        line(p, {5, 12}, {19, 12}, k.primary, 3);
        break;
    case Glyph::TriangleRight:
        fillPolygon(p, {{8, 5}, {18, 12}, {8, 19}}, k.primary);
        break;
    case Glyph::TriangleDown:
        fillPolygon(p, {{5, 8}, {19, 8}, {12, 18}}, k.primary);
        break;
    case Glyph::Plane:
        p.setPen(Qt::NoPen);
        p.setBrush(k.primary);
        p.drawPath(planePath());
        break;
    }
    p.restore();
}

}  // namespace lexaro::skinbuild
