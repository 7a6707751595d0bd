/*
 * Provides painting helpers shared by the skin drawings: round pens, painter setup with a uniform
 * scale, rounded paths, colour blending, a cloud outline and text as outlines. Soft shadows are
 * built off-screen in device pixels. The shape is filled into an alpha mask, blurred by three
 * pairs of box passes, tinted, and then drawn with the painter's transform reset. drawCard uses
 * that shadow first, then paints the card's fill and its border over it.
 */
#include "tools/skinbuild/paint_kit.h"

#include <QFont>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

namespace lexaro::skinbuild {

QPen roundPen(const QColor& color, double width) {
    QPen p(color, width);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

namespace {

// Three box blurs approximate a Gaussian.
void boxBlurAlpha(QImage& image, int radius) {
    // A radius below 1 leaves the mask unchanged.
    if (radius < 1) return;
    const int w = image.width(), h = image.height();
    // Sized to the longer side so one buffer can hold either a row or a column.
    std::vector<int> line(static_cast<size_t>(std::max(w, h)));
    auto pass = [&](bool horizontal) {
        int outer = horizontal ? h : w, inner = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            // Maps a position along the current row or column to its pixel, so one loop serves
            // both directions.
            auto at = [&](int i) -> QRgb* {
                int x = horizontal ? i : o, y = horizontal ? o : i;
                return reinterpret_cast<QRgb*>(image.scanLine(y)) + x;
            };
            // The alphas are copied out first because results are written back in place, and the
            // sliding window must read unblurred values.
            for (int i = 0; i < inner; ++i) line[static_cast<size_t>(i)] = qAlpha(*at(i));
            int sum = 0;
            int span = 2 * radius + 1;
            // The first window sums 2r+1 samples around index 0, clamping positions so the edge
            // pixel is repeated. For radius 2, indices -2..2 read samples 0, 0, 0, 1 and 2.
            for (int i = -radius; i <= radius; ++i) sum += line[static_cast<size_t>(std::clamp(i, 0, inner - 1))];
            for (int i = 0; i < inner; ++i) {
                // Only alpha is kept, as black in the premultiplied mask, so colour channels of
                // zero stay valid for any alpha.
                int a = sum / span;
                *at(i) = qRgba(0, 0, 0, a);
                // The window slides by adding the sample that enters at i+r+1 and dropping the one
                // that leaves at i-r, so each pixel costs two operations whatever the radius.
                sum += line[static_cast<size_t>(std::clamp(i + radius + 1, 0, inner - 1))];
                sum -= line[static_cast<size_t>(std::clamp(i - radius, 0, inner - 1))];
            }
        }
    };
    // Each round blurs the rows and then the columns, giving a two-dimensional blur.
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
}

}  // namespace

void prepare(QPainter& painter, double scale) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Callers then draw in unscaled units. At scale 2, a 24-unit box covers 48 pixels.
    painter.scale(scale, scale);
}

QPainterPath roundedPath(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void drawSoftShadow(QPainter& painter, const QPainterPath& shape, const QColor& color, double blur,
                    QPointF offset) {
    // Work in device pixels so the blur is the same at every scale.
    QTransform toDevice = painter.worldTransform();
    // Bounds are taken in device pixels, after the painter's current transform.
    QRectF bounds = toDevice.map(shape).boundingRect();
    // The margin is three times the blur in device pixels, plus 2, using the horizontal scale m11.
    // For blur 3 at scale 2, this is ceil(18) + 2 = 20 pixels on each side.
    int margin = static_cast<int>(std::ceil(blur * toDevice.m11() * 3)) + 2;
    QRect area = bounds.toAlignedRect().adjusted(-margin, -margin, margin, margin);
    QImage mask(area.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, true);
        // Maps the shape to device pixels and then shifts it so the top-left corner of the area
        // becomes the mask's origin.
        p.setTransform(toDevice * QTransform::fromTranslate(-area.left(), -area.top()));
        // The offset is added in the shape's own units, before the transform scales it.
        p.fillPath(shape.translated(offset), Qt::black);
    }
    // The box radius is the blur in device pixels divided by 1.7, rounded and at least 1. Blur 3
    // at scale 2 gives lround(3.53) = 4.
    boxBlurAlpha(mask, std::max(1, static_cast<int>(std::lround(blur * toDevice.m11() / 1.7))));
    QImage tinted(area.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    {
        QPainter p(&tinted);
        p.drawImage(0, 0, mask);
        // SourceIn keeps the blurred alpha and replaces the colour with the opaque RGB of the
        // shadow colour. The shadow colour's own alpha is applied later as opacity.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(tinted.rect(), QColor(color.red(), color.green(), color.blue()));
    }
    painter.save();
    // The transform is reset because the area is already in device pixels. save and restore give
    // the caller back its transform and opacity.
    painter.resetTransform();
    painter.setOpacity(color.alphaF());
    painter.drawImage(area.topLeft(), tinted);
    painter.restore();
}

QRectF drawCard(QPainter& painter, const QRectF& area, const CardStyle& style) {
    double room = style.shadowBlur;
    // The card is inset to leave room for the shadow, with extra room below for its offset. With
    // the defaults (blur 3, offset 1), the insets are 1.8 left and right, 1.2 at the top and 2.8
    // at the bottom.
    QRectF card = area.adjusted(room * 0.6, room * 0.4, -room * 0.6, -(room * 0.6 + style.shadowOffset));
    QPainterPath shape = roundedPath(card, style.radius);
    // A fully transparent shadow colour skips the off-screen blur work entirely.
    if (style.shadow.alpha() > 0) drawSoftShadow(painter, shape, style.shadow, style.shadowBlur, {0, style.shadowOffset});
    painter.fillPath(shape, style.fill);
    if (style.border.isValid() && style.border.alpha() > 0) {
        painter.setPen(QPen(style.border, 1));
        painter.setBrush(Qt::NoBrush);
        // The 1-unit border is drawn half a unit in, with a radius half a unit smaller, so the
        // stroke lies inside the card's edge.
        painter.drawPath(roundedPath(card.adjusted(0.5, 0.5, -0.5, -0.5), style.radius - 0.5));
    }
    // Returns the inset card so the caller can place its content on the card rather than on the
    // whole area.
    return card;
}

QColor mix(const QColor& a, const QColor& b, double t) {
    // Each channel is interpolated and rounded. t = 0 gives a, t = 1 gives b, and mixing 0 with
    // 255 at t = 0.5 gives lround(127.5) = 128.
    auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

QColor withAlpha(const QColor& c, int alpha) {
    QColor out = c;
    out.setAlpha(alpha);
    return out;
}

QPainterPath cloudShape(const QRectF& r) {
    double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    QPainterPath base;
    // The base fills the lower 55% of the rectangle, with a corner radius of 0.27 h, just under
    // half its height of 0.55 h, so its ends are nearly round.
    base.addRoundedRect(QRectF(x, y + h * 0.45, w, h * 0.55), h * 0.27, h * 0.27);
    QPainterPath puffs;
    puffs.addEllipse(QRectF(x + w * 0.1, y + h * 0.25, w * 0.4, h * 0.6));
    // The middle puff is the only one that reaches the top of the rectangle.
    puffs.addEllipse(QRectF(x + w * 0.32, y, w * 0.46, h * 0.8));
    puffs.addEllipse(QRectF(x + w * 0.6, y + h * 0.3, w * 0.32, h * 0.55));
    // The puffs are merged with the base into one outline, so a translucent fill shows no darker
    // overlaps.
    return base.united(puffs);
}

QPainterPath textPath(const QString& text, double pixelSize, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // The font is set to four times the requested pixel size, rounded and at least 1. A size of
    // 10.5 gives a 42-pixel font that is then shrunk back to 10.5 units.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize * 4))));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    // Text starts at the origin on its baseline, so most glyphs lie above y = 0.
    path.addText(0, 0, font, text);
    // Laid out at four times the size for smooth outlines, then shrunk.
    return QTransform::fromScale(0.25, 0.25).map(path);
}

}  // namespace lexaro::skinbuild
