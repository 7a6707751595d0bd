// Drawing bitmap-font texts: glyphs copied from the strip with a logical
// AND, right to left for Arabic, nothing without a strip.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "phrasebook/data/czj_file.h"
#include "phrasebook/data/script_font_painter.h"
#include "tests/support/device_fixture.h"

namespace lexaro::test {
namespace {

using namespace phrasebook;

const QRgb kBackground = qRgb(200, 150, 100);
const QRgb kGrey = qRgb(0x80, 0x80, 0x80);

class ScriptFontPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int argc = 1;
        static char arg0[] = "test";
        static char* argv[] = {arg0, nullptr};
        if (!QGuiApplication::instance()) app_ = std::make_unique<QGuiApplication>(argc, argv);
        std::filesystem::create_directories(dir_);
        // 'b' spans columns 0..9 and is black; 'c' spans 10..29, grey on its
        // left half and white on its right half.
        CzjContent content;
        content.characters = u"bc";
        content.positions = {0, 10, 30};
        content.glyphHeight = 4;
        ASSERT_TRUE(writeCzjFile(dir_ / "Arabic.czj", content));
        QImage strip(30, 4, QImage::Format_RGB32);
        strip.fill(Qt::white);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 10; ++x) strip.setPixel(x, y, qRgb(0, 0, 0));
            for (int x = 10; x < 20; ++x) strip.setPixel(x, y, kGrey);
        }
        ASSERT_TRUE(strip.save(QString::fromStdString((dir_ / "Arabic.bmp").string()), "BMP"));
        ASSERT_TRUE(font_.load(dir_ / "Arabic.czj"));
    }

    QImage draw(std::u16string_view text, const QRect& rect, TextDirection direction, bool left = false) {
        QImage image(60, 12, QImage::Format_RGB32);
        image.fill(kBackground);
        QPainter p(&image);
        painter_.draw(p, font_, text, rect, direction, left);
        p.end();
        return image;
    }

    // The colour of every column in row `y`, compressed to runs for reading.
    static std::vector<std::pair<int, QRgb>> runs(const QImage& image, int y) {
        std::vector<std::pair<int, QRgb>> out;
        for (int x = 0; x < image.width(); ++x) {
            QRgb c = image.pixel(x, y) | 0xFF000000;
            if (out.empty() || out.back().second != c) out.emplace_back(x, c);
        }
        return out;
    }

    std::unique_ptr<QGuiApplication> app_;
    std::filesystem::path dir_ = testDeviceRoot() / "fonts";
    ScriptFont font_;
    ScriptFontPainter painter_;
};

const QRgb kAnded = qRgb(200 & 0x80, 150 & 0x80, 100 & 0x80);

TEST_F(ScriptFontPainterTest, GlyphsAreAndedOntoTheBackground) {
    QImage image = draw(u"bc", QRect(0, 0, 60, 4), TextDirection::LeftToRight, true);
    using Runs = std::vector<std::pair<int, QRgb>>;
    EXPECT_EQ(runs(image, 0), (Runs{{0, qRgb(0, 0, 0)}, {10, kAnded}, {20, kBackground}}));
    EXPECT_EQ(runs(image, 5), (Runs{{0, kBackground}}));  // below the box: untouched
}

TEST_F(ScriptFontPainterTest, LeftToRightIsCentredInItsBox) {
    QImage image = draw(u"b", QRect(10, 2, 40, 8), TextDirection::LeftToRight);
    using Runs = std::vector<std::pair<int, QRgb>>;
    // 10 wide in 40: 15 in from x 10; 4 high in 8: 2 down from y 2.
    EXPECT_EQ(runs(image, 4), (Runs{{0, kBackground}, {25, qRgb(0, 0, 0)}, {35, kBackground}}));
    EXPECT_EQ(runs(image, 3), (Runs{{0, kBackground}}));
}

TEST_F(ScriptFontPainterTest, ArabicRunsFromTheRightEdge) {
    QImage image = draw(u"bc", QRect(0, 0, 60, 4), TextDirection::RightToLeft);
    using Runs = std::vector<std::pair<int, QRgb>>;
    // 'b' first at 55 - 10 = 45, then 'c' at 45 - 20 = 25 (grey half first).
    EXPECT_EQ(runs(image, 1), (Runs{{0, kBackground}, {25, kAnded}, {35, kBackground}, {45, qRgb(0, 0, 0)},
                                    {55, kBackground}}));
}

TEST_F(ScriptFontPainterTest, ArabicWrapsBeforeFivePixelsFromTheLeft) {
    // 34 wide: 'b' at 19, 'c' would start at -1: it goes to the next line.
    QImage image = draw(u"bc", QRect(0, 0, 34, 12), TextDirection::RightToLeft);
    using Runs = std::vector<std::pair<int, QRgb>>;
    // Two lines of 4 with 1 between: 9 high, 1 down in 12.
    EXPECT_EQ(runs(image, 2), (Runs{{0, kBackground}, {19, qRgb(0, 0, 0)}, {29, kBackground}}));
    EXPECT_EQ(runs(image, 7), (Runs{{0, kBackground}, {9, kAnded}, {19, kBackground}}));
}

TEST_F(ScriptFontPainterTest, DrawingStaysInsideItsBox) {
    QImage image = draw(u"bbbb", QRect(0, 0, 25, 4), TextDirection::LeftToRight, true);
    using Runs = std::vector<std::pair<int, QRgb>>;
    EXPECT_EQ(runs(image, 0), (Runs{{0, qRgb(0, 0, 0)}, {20, kBackground}}));
    EXPECT_EQ(runs(image, 6), (Runs{{0, kBackground}}));  // the next line would pass the bottom
}

TEST_F(ScriptFontPainterTest, MissingStripDrawsNothing) {
    std::filesystem::remove(dir_ / "Arabic.bmp");
    ASSERT_TRUE(font_.load(dir_ / "Arabic.czj"));
    QImage image = draw(u"bc", QRect(0, 0, 60, 12), TextDirection::LeftToRight, true);
    for (int y = 0; y < 12; ++y) EXPECT_EQ(runs(image, y).size(), 1u);
}

}  // namespace
}  // namespace lexaro::test
