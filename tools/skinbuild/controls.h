#pragma once
// The skin's controls and marks. Each function paints into a box given in
// design pixels (the sizes of a standard screen); the painter is already
// scaled for pictures at twice the size.

#include <QPainter>
#include <QRectF>

#include "tools/skinbuild/glyphs.h"
#include "tools/skinbuild/skin_theme.h"

namespace lexaro::skinbuild {

enum class Face { Normal, Pressed, Disabled };
enum class PlateShape { Left, Right, Pill };

// Glyph colours for icons on the list colour.
GlyphColors listGlyphColors(const SkinTheme& theme);

void drawSoftKeyPlate(QPainter& p, const QRectF& box, PlateShape shape, Face face, const SkinTheme& t);
void drawHeaderButton(QPainter& p, const QRectF& box, Glyph glyph, Face face, const SkinTheme& t);
void drawPlayButton(QPainter& p, const QRectF& box, Face face, const SkinTheme& t);
void drawSmallButton(QPainter& p, const QRectF& box, Glyph glyph, Face face, const SkinTheme& t, double radius);
void drawPushButton(QPainter& p, const QRectF& box, Face face, const SkinTheme& t);
void drawStatusPlate(QPainter& p, const QRectF& box, bool active, const SkinTheme& t);
void drawStatusIcon(QPainter& p, const QRectF& box, Glyph glyph, bool onActivePlate, const SkinTheme& t);
void drawCheckBox(QPainter& p, const QRectF& box, bool checked, const SkinTheme& t);
void drawRadio(QPainter& p, const QRectF& box, bool checked, const SkinTheme& t);
void drawTab(QPainter& p, const QRectF& box, bool active, const SkinTheme& t);
void drawProgress(QPainter& p, const QRectF& box, bool fill, const SkinTheme& t);
void drawListSelection(QPainter& p, const QRectF& box, const SkinTheme& t);
void drawSliderTrack(QPainter& p, const QRectF& box, const SkinTheme& t);
void drawSliderKnob(QPainter& p, const QRectF& box, const SkinTheme& t);
void drawCategoryTile(QPainter& p, const QRectF& box, bool pressed, const SkinTheme& t);
void drawClockFace(QPainter& p, const QRectF& box, bool large, const SkinTheme& t);
void drawMicrophone(QPainter& p, const QRectF& box, bool on, const SkinTheme& t);
void drawZoomButton(QPainter& p, const QRectF& box, bool zoomIn, const SkinTheme& t);

}  // namespace lexaro::skinbuild
