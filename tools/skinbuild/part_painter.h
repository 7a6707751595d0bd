#pragma once
// Draws one part of the skin picture: the drawing that belongs to a part
// number in a layout, at the part's size.

#include <QImage>
#include <map>

#include "app/skin/skin_parts.h"
#include "tools/skinbuild/skin_theme.h"

namespace lexaro::skinbuild {

class PartPainter {
public:
    explicit PartPainter(const SkinTheme& theme) : theme_(theme) {}

    // An opaque image of exactly the item's size.
    QImage render(const app::SkinSheetItem& item);

private:
    QImage mainWindowPiece(const app::SkinSheetItem& item);
    QImage uniformPart(int part, QSize size, int scale);

    const SkinTheme& theme_;
    std::map<app::SkinLayout, QImage> mainPictures_;
};

}  // namespace lexaro::skinbuild
