#pragma once
// The skin: one picture holding every background, button face, plate and
// icon of the user interface, and the part table that says where each
// part lies in it for the current screen layout.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <filesystem>

#include "app/skin/skin_parts.h"

class QPainter;
class QPixmap;

namespace lexaro::app {

class Skin {
public:
    explicit Skin(SkinLayout layout = SkinLayout::Portrait);

    // Loads a BMP or JPEG picture. On failure the user is told "Cannot load
    // skin file <path>" and nothing is drawn until a picture loads.
    bool load(const std::filesystem::path& path);
    bool loaded() const { return loaded_; }
    const std::filesystem::path& path() const { return path_; }

    // The table in use follows the screen: a size change switches it.
    SkinLayout layout() const { return layout_; }
    void setLayout(SkinLayout layout) { layout_ = layout; }

    // Inclusive coordinates in the picture; all zero for -1 (no part).
    PartRect partRect(int part) const;
    QSize partSize(int part) const;

    // Copies the part unchanged to (x, y), or to the rectangle's top-left
    // corner; nothing for -1 or while no picture is loaded.
    void drawPart(QPainter& painter, int part, int x, int y) const;
    void drawPart(QPainter& painter, int part, const QRect& rect) const;
    // A part's pixels on their own (icons for lists and menus); null when
    // there is nothing to show.
    QPixmap partPixmap(int part) const;

    // The colour of the picture at a point; invalid outside it or unloaded.
    QColor pixel(int x, int y) const;
    // The colour at a part's centre (list backgrounds take theirs from it).
    QColor partCentreColor(int part) const;
    // A text colour that reads well on the part: dark on light plates,
    // light on dark ones.
    QColor textColorOn(int part) const;

    const QImage& picture() const { return picture_; }

private:
    SkinLayout layout_;
    QImage picture_;
    bool loaded_ = false;
    std::filesystem::path path_;
};

// The program's one skin.
Skin& appSkin();

}  // namespace lexaro::app
