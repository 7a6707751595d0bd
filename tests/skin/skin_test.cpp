/*
 * Exercises the Skin object, which loads a sheet picture and draws parts of it: load failures,
 * part drawing, pixel lookup and layout switching. ScriptedMessageBoxes records each message box
 * raised, so failures can be counted and read. Drawing is checked pixel by pixel against a target
 * filled with one colour. Each test generates its own picture, in which every pixel has a distinct
 * colour, so a misplaced copy shows up.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <fstream>

#include "app/skin/skin.h"
#include "platform/message_box.h"
#include "tests/skin/qt_application.h"
#include "tests/support/device_fixture.h"

using namespace lexaro::app;
namespace fs = std::filesystem;

namespace {

// A small picture with a distinct colour per pixel, standing in for a skin.
fs::path writeTestPicture(const char* name, QSize size) {
    // Red and green carry x and y modulo 256, and blue carries the 256-pixel block of each, so
    // pixel (300, 10) is (44, 10, 16). Colours stay distinct while both coordinates are below
    // 4096.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + (y / 256)));
    }
    fs::path path = lexaro::test::testDeviceRoot() / name;
    // QImage::save picks the format from the extension, so names ending ".png" are written as PNG
    // files.
    EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
    return path;
}

QImage blank(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // Colour (1, 2, 3) marks untouched pixels, so any pixel a draw call writes shows up as a
    // difference from a fresh blank.
    image.fill(qRgb(1, 2, 3));
    return image;
}

class SkinObject : public ::testing::Test {
protected:
    void SetUp() override { lexaro::test::ensureQtApplication(); }
    // Each test gets a new recorder, so box counts start at zero.
    lexaro::platform::ScriptedMessageBoxes boxes;
};

TEST_F(SkinObject, MissingFileIsReportedAndNothingIsDrawn) {
    Skin skin;
    fs::path missing = lexaro::test::testDeviceRoot() / "LX_skin9.bmp";
    // A failed load returns false, leaves loaded() false and raises exactly one exclamation box
    // naming the full path.
    EXPECT_FALSE(skin.load(missing));
    EXPECT_FALSE(skin.loaded());
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.text(0), "Cannot load skin file " + missing.string());
    EXPECT_EQ(boxes.caption(0), "Error:");
    EXPECT_EQ(boxes.shown()[0].icon(), lexaro::platform::kMbIconExclamation);

    QImage target = blank({240, 320});
    {
        QPainter p(&target);
        skin.drawPart(p, kPartPageBackground, 0, 0);
    }
    EXPECT_EQ(target, blank({240, 320}));
    EXPECT_FALSE(skin.pixel(0, 0).isValid());
    EXPECT_TRUE(skin.partPixmap(kPartEmblem).isNull());
}

TEST_F(SkinObject, NotAPictureIsReportedLikeAMissingOne) {
    fs::path path = lexaro::test::testDeviceRoot() / "LX_skin1.bmp";
    // A file that exists but does not decode as an image fails through the same report.
    std::ofstream(path) << "not a picture";
    Skin skin;
    EXPECT_FALSE(skin.load(path));
    EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(SkinObject, FailedLoadAfterAGoodOneStopsDrawing) {
    PixelSize sheet = skinSheetSize(SkinSheet::Standard);
    Skin skin;
    ASSERT_TRUE(skin.load(writeTestPicture("good.png", {sheet.width, sheet.height})));
    EXPECT_TRUE(skin.loaded());
    // The failed load discards the earlier good picture, so later drawing paints nothing rather
    // than the old skin.
    EXPECT_FALSE(skin.load(lexaro::test::testDeviceRoot() / "missing.bmp"));
    EXPECT_FALSE(skin.loaded());
    QImage target = blank({30, 30});
    {
        QPainter p(&target);
        skin.drawPart(p, kPartCloseButton, 0, 0);
    }
    EXPECT_EQ(target, blank({30, 30}));
}

TEST_F(SkinObject, DrawingCopiesThePartUnchanged) {
    PixelSize sheet = skinSheetSize(SkinSheet::Standard);
    fs::path path = writeTestPicture("picture.png", {sheet.width, sheet.height});
    Skin skin(SkinLayout::Landscape);
    ASSERT_TRUE(skin.load(path));
    EXPECT_EQ(boxes.count(), 0u);

    PartRect r = skin.partRect(kPartPlayButton);
    EXPECT_EQ(skin.partSize(kPartPlayButton), QSize(r.width(), r.height()));
    QImage target = blank({100, 100});
    {
        QPainter p(&target);
        skin.drawPart(p, kPartPlayButton, 5, 7);
        skin.drawPart(p, kPartNone, 0, 0);  // draws nothing
        skin.drawPart(p, kSkinPartCount, 0, 0);
    }
    // Every target pixel inside the part equals the sheet pixel at the same offset from r.left,
    // r.top, so target (5, 7) holds sheet (r.left, r.top). All other pixels keep the blank colour,
    // which also proves the out-of-range parts drew nothing.
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            bool insidePart = x >= 5 && y >= 7 && x < 5 + r.width() && y < 7 + r.height();
            QRgb expected = insidePart ? skin.picture().pixel(r.left + x - 5, r.top + y - 7) : qRgb(1, 2, 3);
            ASSERT_EQ(target.pixel(x, y), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(skin.pixel(r.left, r.top), QColor(skin.picture().pixel(r.left, r.top)));
    // pixel() gives an invalid QColor outside the sheet, here at x -1 and at x equal to the sheet
    // width.
    EXPECT_FALSE(skin.pixel(-1, 0).isValid());
    EXPECT_FALSE(skin.pixel(sheet.width, 0).isValid());
}

TEST_F(SkinObject, DrawingIntoARectangleUsesItsTopLeftCorner) {
    PixelSize sheet = skinSheetSize(SkinSheet::Standard);
    Skin skin;
    ASSERT_TRUE(skin.load(writeTestPicture("picture.png", {sheet.width, sheet.height})));
    QImage a = blank({60, 60}), b = blank({60, 60});
    {
        QPainter pa(&a), pb(&b);
        skin.drawPart(pa, kPartCheckBoxOn, 9, 11);
        skin.drawPart(pb, kPartCheckBoxOn, QRect(9, 11, 40, 3));  // size does not matter
    }
    // Drawing into a rectangle must give the same pixels as drawing at its corner point.
    EXPECT_EQ(a, b);
}

TEST_F(SkinObject, NoPartHasAnEmptyRectangleAndSize) {
    Skin skin;
    // Even without a picture, kPartNone gives the empty rectangle and an invalid QSize.
    EXPECT_EQ(skin.partRect(kPartNone), PartRect{});
    EXPECT_FALSE(skin.partSize(kPartNone).isValid());
}

// setLayout swaps the part table without any picture loaded, so sizes follow the layout: 240 x
// 320, then 320 x 240, then 480 x 800.
TEST_F(SkinObject, SizeChangeSwitchesTheTable) {
    Skin skin(SkinLayout::Portrait);
    EXPECT_EQ(skin.partSize(kPartPageBackground), QSize(240, 320));
    skin.setLayout(SkinLayout::Landscape);
    EXPECT_EQ(skin.partSize(kPartPageBackground), QSize(320, 240));
    skin.setLayout(SkinLayout::HighResPortrait);
    EXPECT_EQ(skin.partSize(kPartPageBackground), QSize(480, 800));
}

}  // namespace
