#pragma once
// Small painting helpers shared by the skin's drawings.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <numbers>

namespace lexaro::skinbuild {

inline constexpr double kPi = std::numbers::pi;

// A pen with round ends and joins, as every stroke of the glyphs uses.
QPen roundPen(const QColor& color, double width);

// Antialiased painting with the coordinate system scaled by `scale`.
void prepare(QPainter& painter, double scale);

QPainterPath roundedPath(const QRectF& rect, double radius);

// A rounded card with a soft shadow below it. The shadow stays inside
// `area`; the card is `area` less the shadow's room.
struct CardStyle {
    QColor fill;
    QColor border;
    QColor shadow;
    double radius = 6;
    double shadowBlur = 3;
    double shadowOffset = 1;
};
QRectF drawCard(QPainter& painter, const QRectF& area, const CardStyle& style);

// A soft shadow of a shape, painted under whatever comes next.
void drawSoftShadow(QPainter& painter, const QPainterPath& shape, const QColor& color, double blur,
                    QPointF offset);

QColor mix(const QColor& a, const QColor& b, double t);
QColor withAlpha(const QColor& c, int alpha);

// A cloud filling the rectangle: a flat base and three puffs.
QPainterPath cloudShape(const QRectF& rect);

// Text as filled outlines in the build's font (DejaVu Sans), so that
// shapes and letters scale alike.
QPainterPath textPath(const QString& text, double pixelSize, bool bold);

}  // namespace lexaro::skinbuild
