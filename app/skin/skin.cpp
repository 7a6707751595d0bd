/*
 * Keeps the skin picture, as 32-bit RGB, together with the layout whose part table turns part
 * numbers into rectangles in it. Drawing and colour queries all go through skinPartRect for that
 * layout. A failed load clears the picture, still records the path and tells the user; draws and
 * pixel reads then return nothing until a later load succeeds. appSkin hands out one shared
 * instance.
 */
#include "app/skin/skin.h"

#include <QPainter>
#include <QPixmap>
#include <QString>

#include "platform/message_box.h"
#include "platform/text.h"

namespace lexaro::app {

Skin::Skin(SkinLayout layout) : layout_(layout) {}

bool Skin::load(const std::filesystem::path& path) {
    QImage image;
    if (image.load(QString::fromStdString(path.string()))) {
        // Converting fixes one pixel format for BMP and JPEG sources alike, so pixel() reads
        // opaque RGB values.
        picture_ = image.convertToFormat(QImage::Format_RGB32);
        loaded_ = true;
        path_ = path;
        return true;
    }
    picture_ = QImage();
    loaded_ = false;
    path_ = path;
    std::u16string text = u"Cannot load skin file " + platform::utf8ToUtf16(path.string());
    platform::messageBox(text, u"Error:", platform::kMbOk | platform::kMbIconExclamation);
    return false;
}

PartRect Skin::partRect(int part) const { return skinPartRect(layout_, part); }

QSize Skin::partSize(int part) const {
    if (!isSkinPart(part)) return {};
    PartRect r = partRect(part);
    return {r.width(), r.height()};
}

void Skin::drawPart(QPainter& painter, int part, int x, int y) const {
    if (!loaded_ || !isSkinPart(part)) return;
    PartRect r = partRect(part);
    painter.drawImage(QPoint(x, y), picture_, QRect(r.left, r.top, r.width(), r.height()));
}

void Skin::drawPart(QPainter& painter, int part, const QRect& rect) const {
    drawPart(painter, part, rect.left(), rect.top());
}

QPixmap Skin::partPixmap(int part) const {
    if (!loaded_ || !isSkinPart(part)) return {};
    PartRect r = partRect(part);
    return QPixmap::fromImage(picture_.copy(r.left, r.top, r.width(), r.height()));
}

QColor Skin::pixel(int x, int y) const {
    if (!loaded_ || !picture_.valid(x, y)) return {};
    return QColor(picture_.pixel(x, y));
}

QColor Skin::partCentreColor(int part) const {
    if (!isSkinPart(part)) return {};
    PartRect r = partRect(part);
    // This takes integer halves of the inclusive corners: a part spanning x 0..231 and y 0..157 is
    // sampled at (115, 78).
    return pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

QColor Skin::textColorOn(int part) const {
    QColor background = partCentreColor(part);
    if (!background.isValid()) return QColor(0x1d, 0x24, 0x33);
    // Perceived brightness (ITU-R BT.601 weights).
    int brightness = (background.red() * 299 + background.green() * 587 + background.blue() * 114) / 1000;
    // Example: white gives brightness 255 and the dark colour; mid grey (128, 128, 128) gives 128
    // and the light one.
    return brightness > 150 ? QColor(0x1d, 0x24, 0x33) : QColor(0xf4, 0xf6, 0xfa);
}

Skin& appSkin() {
    static Skin instance;
    return instance;
}

}  // namespace lexaro::app
