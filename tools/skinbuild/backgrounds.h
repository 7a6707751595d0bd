#pragma once
// The skin's large drawings: full-screen backgrounds, the main window's
// picture (cut into its parts afterwards), panels, bands and the emblem.
// All functions paint in screen pixels of the given layout.

#include <QImage>
#include <QPainter>
#include <QRectF>

#include "app/skin/skin_parts.h"
#include "tools/skinbuild/skin_theme.h"

namespace lexaro::skinbuild {

void drawEmblem(QPainter& painter, const QRectF& box, const SkinTheme& theme);

QImage pageBackground(app::SkinLayout layout, const SkinTheme& theme);
QImage dialogBackground(app::SkinLayout layout, const SkinTheme& theme);
// A pop-up window's background of the given size: the dialog look
// without the soft-key bar.
QImage popupBackground(QSize size, int scale, const SkinTheme& theme);
// The whole main window of a layout; its parts are cut from it.
QImage mainWindowPicture(app::SkinLayout layout, const SkinTheme& theme);

QImage phraseListPanel(app::SkinLayout layout, const SkinTheme& theme);
QImage translationPanel(app::SkinLayout layout, const SkinTheme& theme);
QImage soundWindow(QSize size, int scale, const SkinTheme& theme);
QImage headerBand(QSize size, int scale, const SkinTheme& theme, bool searchIcon);

}  // namespace lexaro::skinbuild
