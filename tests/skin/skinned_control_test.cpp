/*
 * Tests SkinnedControl, a widget whose face is one of up to three skin parts, normal, pressed or
 * alternative, with optional text over it. The fixture loads a real portrait skin from the program
 * directory and shows a parent window so that mouse events reach the control. Each face is checked
 * by grabbing the widget and comparing the result with the same part cut from the sheet.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "app/skin/skin.h"
#include "app/skin/skinned_control.h"
#include "platform/message_box.h"
#include "tests/skin/qt_application.h"
#include "tests/support/device_fixture.h"

using namespace lexaro::app;

namespace {

// Widgets need the application before they are made.
struct WithQtApplication {
    WithQtApplication() { lexaro::test::ensureQtApplication(); }
};

// WithQtApplication is a base class, so it is built before the skin and QWidget members, and the
// application exists when the parent widget is made.
class SkinnedControlTest : public ::testing::Test, private WithQtApplication {
protected:
    void SetUp() override {
        ASSERT_TRUE(skin.load(lexaro::test::binDir() / "LX_skin1.bmp"));
        parent.resize(240, 320);
        parent.show();  // mouse events go through the window
    }

    QImage partImage(int part) const {
        PartRect r = skin.partRect(part);
        // Cuts the part's pixels from the loaded sheet; grabbed faces are converted to RGB32
        // before being compared with it.
        return skin.picture().copy(r.left, r.top, r.width(), r.height());
    }

    Skin skin{SkinLayout::Portrait};
    QWidget parent;
};

TEST_F(SkinnedControlTest, IsSizedToItsNormalPartAndPlaced) {
    SkinnedControl control(skin, &parent);
    control.setUp(kPartSoftKeyRight, kPartSoftKeyRightPressed);
    control.placeAt(140, 295);
    // The size comes from the normal part, not the pressed one.
    EXPECT_EQ(control.size(), skin.partSize(kPartSoftKeyRight));
    EXPECT_EQ(control.pos(), QPoint(140, 295));
    EXPECT_EQ(control.sizeHint(), skin.partSize(kPartSoftKeyRight));
}

TEST_F(SkinnedControlTest, ShowsTheFaceOfItsState) {
    SkinnedControl control(skin, &parent);
    control.setUp(kPartPlayButton, kPartPlayButtonPressed, kPartPlayButtonDisabled);
    auto face = [&] { return control.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    EXPECT_EQ(control.currentPart(), kPartPlayButton);
    EXPECT_EQ(face(), partImage(kPartPlayButton));

    // While not pressed, the alternative part replaces the normal face.
    control.setAlternative(true);
    EXPECT_EQ(control.currentPart(), kPartPlayButtonDisabled);
    EXPECT_EQ(face(), partImage(kPartPlayButtonDisabled));

    control.setPressed(true);  // pressed wins over the alternative face
    EXPECT_EQ(control.currentPart(), kPartPlayButtonPressed);
    EXPECT_EQ(face(), partImage(kPartPlayButtonPressed));

    control.setUp(kPartPlayButton, kPartPlayButtonPressed);  // setting up releases it
    EXPECT_FALSE(control.isPressed());
    EXPECT_FALSE(control.showsAlternative());
}

TEST_F(SkinnedControlTest, TapSendsItsCommandAndShowsPressedWhileHeld) {
    SkinnedControl control(skin, &parent);
    control.setUp(kPartMainLabelPlate, kPartMainLabelPlatePressed);
    // The id set here is the argument that clicked carries.
    control.setCommandId(999);
    QSignalSpy clicked(&control, &SkinnedControl::clicked);

    QTest::mousePress(&control, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(control.currentPart(), kPartMainLabelPlatePressed);
    QTest::mouseRelease(&control, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(control.currentPart(), kPartMainLabelPlate);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 999);

    // Released outside: no command.
    QTest::mousePress(&control, Qt::LeftButton, {}, QPoint(10, 10));
    // Point (500, 10) lies outside the control, so this release ends the press without a click.
    QTest::mouseRelease(&control, Qt::LeftButton, {}, QPoint(500, 10));
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(SkinnedControlTest, TextIsDrawnOnThePartWithItsLineBreaks) {
    SkinnedControl control(skin, &parent);
    control.setUp(kPartMainLabelPlate, kPartMainLabelPlatePressed);
    control.setText(std::u16string(u"Main\r\nmenu"));
    // text() reports the CR LF pair as a single newline.
    EXPECT_EQ(control.text(), QStringLiteral("Main\nmenu"));
    QImage plain = partImage(kPartMainLabelPlate);
    QImage drawn = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(drawn, plain);  // the text shows
}

TEST_F(SkinnedControlTest, DrawsNothingWithoutAPicture) {
    lexaro::platform::ScriptedMessageBoxes boxes;
    Skin empty;
    empty.load(lexaro::test::testDeviceRoot() / "none.bmp");
    QWidget background;
    background.resize(100, 100);
    background.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(10, 20, 30));
    background.setPalette(palette);
    // The failed load raises a message box, which the local recorder catches. The control then
    // paints nothing, so every pixel of the parent keeps the palette colour (10, 20, 30) even with
    // text set.
    SkinnedControl control(empty, &background);
    control.setUp(kPartCloseButton, kPartCloseButtonPressed);
    control.setText(QStringLiteral("x"));
    EXPECT_EQ(control.size(), empty.partSize(kPartCloseButton));  // the table needs no picture
    QImage shot = background.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) ASSERT_EQ(shot.pixel(x, y), qRgb(10, 20, 30)) << x << "," << y;
    }
}

}  // namespace
