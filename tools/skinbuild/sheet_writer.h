#pragma once
// Composes a whole skin picture from its parts and writes it.

#include <QImage>
#include <QString>

#include "app/skin/skin_parts.h"
#include "tools/skinbuild/skin_theme.h"

namespace lexaro::skinbuild {

// The picture of a sheet: every part in its rectangle, the margins around
// each filled with that part's own edge.
QImage composeSheet(app::SkinSheet sheet, const SkinTheme& theme);

// Writes an image through a temporary file, so a reader never sees half a
// picture. The format follows the name (".bmp", ".jpg").
bool writeImage(const QImage& image, const QString& path, QString* error);

}  // namespace lexaro::skinbuild
