/*
 * Checks the skin picture files built beside the test binary. Each loads without a message box at
 * its sheet's size, and each part equals what the skin-build painter draws from the current theme.
 * The corners of opaque parts match the ground they are placed on. The VGA portrait parts are a
 * fresh drawing, not enlarged portrait parts. Each fixture creates the Qt application first, since
 * image and font code needs one.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "app/skin/skin.h"
#include "app/skin/main_window_paint.h"
#include "app/skin/skin_files.h"
#include "app/skin/skin_layout.h"
#include "platform/message_box.h"
#include "tests/skin/qt_application.h"
#include "tests/support/device_fixture.h"
#include "tools/skinbuild/part_painter.h"
#include "tools/skinbuild/skin_theme.h"

using namespace lexaro::app;

namespace {

// One built file: the skin number and whether it is the high-resolution sheet.
struct BuiltSkin {
    int number;
    bool highResolution;
};

// Googletest uses this to show the parameter in failure messages.
void PrintTo(const BuiltSkin& s, std::ostream* os) { *os << "skin " << s.number << (s.highResolution ? " L" : ""); }

class BuiltSkins : public ::testing::TestWithParam<BuiltSkin> {
protected:
    void SetUp() override { lexaro::test::ensureQtApplication(); }
    // The form decides both the file name and the layout. High resolution means 480x800, otherwise
    // 240x320.
    ScreenForm form() const {
        return GetParam().highResolution ? ScreenForm{480, 800, u"PocketPC"} : ScreenForm{240, 320, u"PocketPC"};
    }
    SkinSheet sheet() const { return GetParam().highResolution ? SkinSheet::HighResolution : SkinSheet::Standard; }
    std::filesystem::path file() const {
        return lexaro::test::binDir() / std::filesystem::path(skinFileName(GetParam().number, form()));
    }
};

// The scripted boxes record any message box that loading shows. A load that succeeds but still
// complains therefore fails.
TEST_P(BuiltSkins, LoadWithThePictureSizeTheTableExpects) {
    lexaro::platform::ScriptedMessageBoxes boxes;
    Skin skin(skinLayoutFor(form()));
    ASSERT_TRUE(skin.load(file())) << file();
    EXPECT_EQ(boxes.count(), 0u);
    PixelSize size = skinSheetSize(sheet());
    EXPECT_EQ(skin.picture().size(), QSize(size.width, size.height));
}

// The pictures are drawn from the current source and every drawing sits
// exactly in its rectangle (JPEG: within its compression noise).
TEST_P(BuiltSkins, EveryPartIsTheDrawingItsNumberNames) {
    Skin skin(skinLayoutFor(form()));
    ASSERT_TRUE(skin.load(file()));
    lexaro::skinbuild::SkinTheme theme = lexaro::skinbuild::skinTheme(GetParam().number);
    lexaro::skinbuild::PartPainter painter(theme);
    // The standard sheet must match pixel for pixel. The high-resolution sheet is allowed a mean
    // difference instead.
    const bool exact = !GetParam().highResolution;
    for (const auto& item : skinSheetItems(sheet())) {
        QImage expected = painter.render(item).convertToFormat(QImage::Format_RGB32);
        QImage actual = skin.picture().copy(item.rect.left, item.rect.top, item.rect.width(), item.rect.height());
        if (exact) {
            ASSERT_EQ(actual, expected) << "part " << item.part << " of " << skinLayoutName(item.layout);
            continue;
        }
        double total = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
                total += std::abs(qRed(a) - qRed(e)) + std::abs(qGreen(a) - qGreen(e)) + std::abs(qBlue(a) - qBlue(e));
            }
        }
        // This is the mean absolute difference per colour channel over the part. Under 5 of 255
        // counts as the same drawing.
        double mean = total / (3.0 * expected.width() * expected.height());
        EXPECT_LT(mean, 5.0) << "part " << item.part << " of " << skinLayoutName(item.layout);
    }
}

// Four cases, named for example "Skin1" and "Skin2L".
INSTANTIATE_TEST_SUITE_P(Files, BuiltSkins,
                         ::testing::Values(BuiltSkin{1, false}, BuiltSkin{2, false}, BuiltSkin{1, true},
                                           BuiltSkin{2, true}),
                         [](const auto& info) {
                             return "Skin" + std::to_string(info.param.number) + (info.param.highResolution ? "L" : "");
                         });

// Opaque parts carry the colour of the place they are drawn at, so no
// edge shows around a button, plate or icon, and none hides a line of the
// band it sits in.
struct Blend {
    int part;
    int ground;
    int x, y;  // where the part goes on the ground
};

struct BlendCase {
    int skin;
    SkinLayout layout;
};

void PrintTo(const BlendCase& c, std::ostream* os) { *os << "skin " << c.skin << " " << skinLayoutName(c.layout); }

class PartsBlend : public ::testing::TestWithParam<BlendCase> {
protected:
    void SetUp() override { lexaro::test::ensureQtApplication(); }
};

// Both colours must be valid and each RGB channel within the tolerance. An invalid colour never
// passes, so a control over a place no piece covers fails.
bool close(QColor a, QColor b, int tolerance) {
    return a.isValid() && b.isValid() && std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance && std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST_P(PartsBlend, IntoTheirPlaces) {
    const SkinLayout l = GetParam().layout;
    PixelSize screen = skinLayoutScreen(l);
    ScreenForm form{screen.width, screen.height, u"PocketPC"};
    Skin skin(l);
    ASSERT_TRUE(skin.load(lexaro::test::binDir() / std::filesystem::path(skinFileName(GetParam().skin, form))));
    // The high-resolution picture is a JPEG: its corners carry a little
    // compression ringing from the shapes next to them.
    const int tolerance = skinSheetOf(l) == SkinSheet::Standard ? 0 : 12;
    PageChrome c = pageChrome(l);
    MainWindowGeometry m = mainWindowGeometry(l);
    PhrasePageGeometry ph = phrasePageGeometry(l);
    SoundWindowGeometry sw = soundWindowGeometry(l);
    PartRect list = skin.partRect(kPartPhraseListBackground);
    // Each position is relative to the ground part's own rectangle. That is why the scroll-up
    // button subtracts the list panel's position.
    const Blend blends[] = {
        {kPartCloseButton, kPartPageBackground, c.title.x, c.headerButtonY},
        {kPartBackwardButtonDisabled, kPartPageBackground, c.title.x, c.headerButtonY},
        {kPartStatusPlate, kPartPageBackground, c.status.x, c.status.y},
        {kPartSoftKeyLeft, kPartPageBackground, c.leftSoftKey.x, c.leftSoftKey.y},
        {kPartSoftKeyRightPressed, kPartPageBackground, c.rightSoftKey.x, c.rightSoftKey.y},
        {kPartPlayButton, kPartPageBackground, ph.playButton.x, ph.playButton.y},
        {kPartScrollUpButton, kPartPhraseListBackground, ph.scrollUp.x - ph.listPanel.x, ph.scrollUp.y - ph.listPanel.y},
        {kPartIconSpeaker, kPartSoundWindowBackground, sw.icon.x, sw.icon.y},
        {kPartSliderTrack, kPartSoundWindowBackground, sw.slider.x, sw.slider.y},
        {kPartIconPhrasebook, kPartPhraseListBackground, list.width() / 2, list.height() / 2},
        {kPartWeatherIcons, kPartPhraseListBackground, list.width() / 2, list.height() / 2},
        {kPartPushButton, kPartPageBackground, 20, c.body.y + 20},
        {kPartCategoryButton, kPartPageBackground, 6, c.body.y + 6},
    };
    for (const auto& b : blends) {
        PartRect part = skin.partRect(b.part);
        PartRect ground = skin.partRect(b.ground);
        PixelSize size{part.width(), part.height()};
        // Every corner of the part matches the ground below it.
        for (auto [dx, dy] : {std::pair{0, 0}, std::pair{size.width - 1, 0}, std::pair{0, size.height - 1},
                              std::pair{size.width - 1, size.height - 1}}) {
            // A corner that falls outside the ground part's rectangle is not checked.
            if (b.x + dx >= ground.width() || b.y + dy >= ground.height()) continue;
            QColor mine = skin.pixel(part.left + dx, part.top + dy);
            QColor below = skin.pixel(ground.left + b.x + dx, ground.top + b.y + dy);
            EXPECT_TRUE(close(mine, below, tolerance))
                << "part " << b.part << " corner " << dx << "," << dy << " on part " << b.ground << ": "
                << mine.name().toStdString() << " over " << below.name().toStdString();
        }
    }

    // The main window's controls over the pieces of its background: the
    // pixel below each corner is the one the last piece drawn there has.
    auto paint = mainWindowPaintList(form, false);
    paint.pop_back();  // the microphone indicator
    // Walks the paint list from the last piece drawn backwards. The first piece covering (x, y) is
    // the one on top, and its pixel comes from the matching point of its rectangle in the skin
    // picture. If no piece covers the point, the result is an invalid colour.
    auto below = [&](int x, int y) -> QColor {
        for (auto it = paint.rbegin(); it != paint.rend(); ++it) {
            PartRect r = skin.partRect(it->part);
            if (x >= it->x && y >= it->y && x < it->x + r.width() && y < it->y + r.height()) {
                return skin.pixel(r.left + x - it->x, r.top + y - it->y);
            }
        }
        return {};
    };
    // Each control is placed at its point from mainWindowGeometry.
    const std::pair<int, PixelPoint> controls[] = {
        {kPartCloseButton, m.exitButton}, {kPartMainLabelPlate, m.aboutLabel}, {kPartMainLabelPlatePressed, m.menuLabel}};
    for (const auto& [part, at] : controls) {
        PartRect r = skin.partRect(part);
        for (auto [dx, dy] : {std::pair{0, 0}, std::pair{r.width() - 1, 0}, std::pair{0, r.height() - 1},
                              std::pair{r.width() - 1, r.height() - 1}}) {
            QColor mine = skin.pixel(r.left + dx, r.top + dy);
            QColor ground = below(at.x + dx, at.y + dy);
            EXPECT_TRUE(close(mine, ground, tolerance))
                << "main window part " << part << " corner " << dx << "," << dy << ": " << mine.name().toStdString()
                << " over " << ground.name().toStdString();
        }
    }
}

// The name is built from the skin number and the layout name with its hyphens left out.
std::string testName(const BlendCase& c) {
    std::string name = "Skin" + std::to_string(c.skin);
    for (const char* p = skinLayoutName(c.layout); *p; ++p) {
        if (*p != '-') name += *p;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PartsBlend,
    ::testing::Values(BlendCase{1, SkinLayout::Portrait}, BlendCase{2, SkinLayout::Portrait},
                      BlendCase{1, SkinLayout::Square}, BlendCase{2, SkinLayout::Landscape},
                      BlendCase{1, SkinLayout::Small}, BlendCase{2, SkinLayout::Wide640},
                      BlendCase{1, SkinLayout::HighResPortrait}, BlendCase{2, SkinLayout::HighResLandscape},
                      BlendCase{1, SkinLayout::VgaPortrait}, BlendCase{2, SkinLayout::VgaPortrait}),
    [](const auto& info) { return testName(info.param); });

// A layout that doubles another is that layout drawn afresh at twice the
// size: halved again, every part shows the same picture as its original
// (only antialiasing and font hinting differ), and it is not the original
// enlarged pixel by pixel.
class DoubledParts : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { lexaro::test::ensureQtApplication(); }
};

// Mean absolute difference per colour channel, walking a's size; b must be at least as large.
double meanDifference(const QImage& a, const QImage& b) {
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return total / (3.0 * a.width() * a.height());
}

// One standard picture holds both the Portrait and the VgaPortrait rectangles of every part, so
// both are cut from the same image.
TEST_P(DoubledParts, LookLikeTheirOriginalsAtTwiceTheSize) {
    ScreenForm form{240, 320, u"PocketPC"};
    QImage picture;
    ASSERT_TRUE(picture.load(QString::fromStdString(
        (lexaro::test::binDir() / std::filesystem::path(skinFileName(GetParam(), form))).string())));
    picture = picture.convertToFormat(QImage::Format_RGB32);
    const SkinLayout doubled = SkinLayout::VgaPortrait, original = SkinLayout::Portrait;
    for (int part = 0; part < kSkinPartCount; ++part) {
        PartRect big = skinPartRect(doubled, part), small = skinPartRect(original, part);
        // Parts with the same rectangle in both layouts are skipped, and so are parts under 8
        // pixels wide or high.
        if (big == small || small.width() < 8 || small.height() < 8) continue;
        QImage large = picture.copy(big.left, big.top, big.width(), big.height());
        QImage normal = picture.copy(small.left, small.top, small.width(), small.height());
        // A smooth reduction to the original size must come within a mean difference of 8.
        QImage halved = large.scaled(normal.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(meanDifference(halved, normal), 8.0) << "part " << part;
    }
    // Flat plates look the same either way; drawings with curves and
    // letters must not be blocky.
    for (int part : {kPartMainBackground, kPartPageBackground, kPartIconPhrasebook, kPartEmblem, kPartWeatherIcons,
                     kPartMainLabelPlate, kPartMicrophoneOn}) {
        PartRect big = skinPartRect(doubled, part), small = skinPartRect(original, part);
        QImage large = picture.copy(big.left, big.top, big.width(), big.height());
        // scaled() with its default fast transformation repeats pixels. A part equal to that
        // result would be the small drawing blown up.
        QImage enlarged = picture.copy(small.left, small.top, small.width(), small.height()).scaled(large.size());
        EXPECT_NE(enlarged, large) << "part " << part << " is the small drawing enlarged";
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, DoubledParts, ::testing::Values(1, 2),
                         [](const auto& info) { return "Skin" + std::to_string(info.param); });

// Each listed picture must load from the binary's directory.
TEST(BuiltPictures, PagesPicturesAreBesideTheProgram) {
    lexaro::test::ensureQtApplication();
    for (const char* name : {"LX_logo.bmp", "Help_pct1.bmp", "Help_pct2.bmp", "Help_pct3.bmp", "Help_pct5.bmp",
                             "Help_pct6.bmp", "Help_pct7.bmp"}) {
        QImage image;
        EXPECT_TRUE(image.load(QString::fromStdString((lexaro::test::binDir() / name).string()))) << name;
    }
}

}  // namespace
