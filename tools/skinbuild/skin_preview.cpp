// Renders the built skins to PNG files for a look: every part with its
// number, and for every screen form a main window and a phrase page put
// together the way the program does it (part table, painting positions,
// skinned controls). Used by screenshots.sh.
//
// Usage: skinpreview <folder with the skins> <output folder> [interface language file]

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTreeWidget>
#include <cstdio>
#include <functional>
#include <map>

#include "app/skin/main_window_paint.h"
#include "app/skin/skin.h"
#include "app/skin/skin_files.h"
#include "app/skin/skin_layout.h"
#include "app/skin/skinned_control.h"
#include "app/skin/weather_icons.h"
#include "app/strings/ui_strings.h"

using namespace lexaro::app;

namespace {

// uiStrings holds UTF-16 text. Its data pointer and length become a QString, so no terminating
// zero is needed.
QString text(long id) {
    auto t = uiStrings().text(id);
    return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}

// QColor::name gives the "#rrggbb" form that Qt style sheets accept.
QString css(const QColor& c) { return c.name(); }

// A screen-sized widget that paints skin parts at given places.
class Screen : public QWidget {
public:
    // The screen keeps only a reference to the skin, so the skin must outlive it.
    Screen(const Skin& skin, QSize size) : skin_(skin) { resize(size); }
    void add(int part, int x, int y) { placements_.push_back({part, x, y}); }
    void addPainter(std::function<void(QPainter&)> f) { extra_.push_back(std::move(f)); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        // Parts are painted in the order they were added, then each extra painter in its own
        // order, so text and clipped pieces land on top of the parts. Black shows wherever no part
        // covers the screen.
        for (const auto& placement : placements_) skin_.drawPart(p, placement.part, placement.x, placement.y);
        for (const auto& f : extra_) f(p);
    }

private:
    const Skin& skin_;
    std::vector<PartPlacement> placements_;
    std::vector<std::function<void(QPainter&)>> extra_;
};

SkinnedControl* control(const Skin& skin, QWidget* parent, int normal, int pressed, PixelPoint at,
                        const QString& label = {}, int icon = kPartNone) {
    // The control is parented to the given widget, which owns and deletes it. An empty label or
    // kPartNone leaves the text or icon unset.
    auto* c = new SkinnedControl(skin, parent);
    c->setUp(normal, pressed);
    c->placeAt(at.x, at.y);
    if (!label.isEmpty()) c->setText(label);
    if (icon != kPartNone) c->setIconPart(icon);
    return c;
}

int scaleOf(SkinLayout layout) { return skinLayoutScale(layout); }

QFont uiFont(int pixelSize, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    // Pixel sizes keep glyph heights independent of the offscreen screen's DPI, so text tracks the
    // layout scale exactly.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void styleList(QWidget* list, const Skin& skin, int s) {
    QColor background = skin.partCentreColor(kPartPhraseListBackground);
    QColor ink = skin.textColorOn(kPartPhraseListBackground);
    QColor selection = skin.partCentreColor(kPartListSelection);
    QColor selectionInk = skin.textColorOn(kPartListSelection);
    // The first arg call fills %1 to %5 together. Each later single arg fills the lowest number
    // still open, so s, 2s and 11s go to %6, %7 and %8. With s = 2 the header gets a 2 px
    // underline, 4 px padding and 22 px text, and its ink is the drop button's centre colour.
    list->setStyleSheet(QStringLiteral("QTreeWidget, QListWidget { background: %1; color: %2; border: none; }"
                                       "QTreeWidget::item:selected, QListWidget::item:selected { background: %3; color: %4; }"
                                       "QHeaderView::section { background: %1; color: %5; border: none; "
                                       "border-bottom: %6px solid %5; padding: %7px; font-size: %8px; }")
                            .arg(css(background), css(ink), css(selection), css(selectionInk),
                                 css(skin.partCentreColor(kPartDropButton)))
                            .arg(s)
                            .arg(2 * s)
                            .arg(11 * s));
    list->setFont(uiFont(11 * s));
}

QImage mainWindow(Skin& skin, const ScreenForm& form) {
    SkinLayout layout = skinLayoutFor(form);
    // The layout set on the skin is shared state. Every page builder sets it first, because part
    // rectangles and sizes are read for the current layout.
    skin.setLayout(layout);
    int s = scaleOf(layout);
    MainWindowGeometry g = mainWindowGeometry(layout);
    Screen screen(skin, {form.width, form.height});
    // The flag is true for landscape forms such as 320 x 240.
    for (const auto& placement : mainWindowPaintList(form, form.width > form.height)) {
        screen.add(placement.part, placement.x, placement.y);
    }
    control(skin, &screen, kPartCloseButton, kPartCloseButtonPressed, g.exitButton);
    auto* about = control(skin, &screen, kPartMainLabelPlate, kPartMainLabelPlatePressed, g.aboutLabel, text(112));
    auto* menu = control(skin, &screen, kPartMainLabelPlate, kPartMainLabelPlatePressed, g.menuLabel, text(106));
    about->setFont(uiFont(11 * s, true));
    menu->setFont(uiFont(11 * s, true));

    // Widgets parented to the screen are painted by grab and destroyed with the screen when this
    // function returns.
    auto* list = new QTreeWidget(&screen);
    list->setGeometry(g.list.x, g.list.y, g.list.width, g.list.height);
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Items"), QStringLiteral("Comments")});
    list->setRootIsDecorated(false);
    list->setIconSize(QSize(24 * s, 24 * s));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list's sheet is set here first so the item height rule can be appended to it, because
    // setStyleSheet replaces the whole sheet.
    styleList(list, skin, s);
    // Header and rows as tall as on the standard screen, times the scale
    // (Qt's own item margins do not scale).
    list->setStyleSheet(list->styleSheet() + QStringLiteral("QTreeWidget::item { height: %1px; }").arg(26 * s));
    list->header()->setFixedHeight(26 * s);
    // Each row holds two string ids for the two columns and an offset added to kPartIconPhrasebook
    // to pick the row's icon.
    const long rows[][3] = {{243, 248, 0}, {244, 249, 1}, {290, 291, 6}, {104, 250, 5}, {245, 251, 2},
                            {2123, 2122, 7}, {246, 252, 3}, {247, 253, 4}, {2207, 2208, 8}};
    for (const auto& row : rows) {
        auto* item = new QTreeWidgetItem(list, {text(row[0]), text(row[1])});
        item->setIcon(0, QIcon(skin.partPixmap(kPartIconPhrasebook + static_cast<int>(row[2]))));
    }
    // Integer percentage: a 228 px list gives the first column 141 px, and the second column gets
    // the rest.
    list->setColumnWidth(0, g.list.width * 62 / 100);
    // Selecting the first row makes the selection colours appear in the picture.
    list->setCurrentItem(list->topLevelItem(0));
    // grab renders the widget and its children into a pixmap without showing a window.
    return screen.grab().toImage();
}

QImage phrasePage(Skin& skin, const ScreenForm& form) {
    SkinLayout layout = skinLayoutFor(form);
    skin.setLayout(layout);
    int s = scaleOf(layout);
    PageChrome c = pageChrome(layout);
    PhrasePageGeometry g = phrasePageGeometry(layout);
    Screen screen(skin, {form.width, form.height});
    screen.add(kPartPageBackground, 0, 0);
    screen.add(kPartPhraseListBackground, g.listPanel.x, g.listPanel.y);
    screen.add(kPartTranslationBackground, g.translation.x, g.translation.y);
    PartRect translation = skin.partRect(kPartTranslationBackground);
    QColor headerInk = skin.textColorOn(kPartPopupHeader);
    QColor translationInk = skin.textColorOn(kPartTranslationBackground);
    // [=] copies the colours, geometry, scale and translation rectangle into the lambda, which
    // runs only later, when grab paints.
    screen.addPainter([=](QPainter& p) {
        p.setPen(headerInk);
        p.setFont(uiFont(12 * s, true));
        p.drawText(QRect(c.title.x, c.title.y, c.title.width, c.title.height), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Restaurant"));
        p.setPen(translationInk);
        p.setFont(uiFont(14 * s, true));
        // With s = 2 the text area starts 20 px right of and 12 px below the panel corner, and is
        // 36 px narrower and 24 px shorter than the part.
        QRect area(g.translation.x + 10 * s, g.translation.y + 6 * s, translation.width() - 18 * s,
                   translation.height() - 12 * s);
        p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap,
                   QString::fromUtf8("Je voudrais r\xC3\xA9server une table pour deux personnes."));
    });
    auto* status = control(skin, &screen, kPartStatusPlate, kPartStatusPlateActive, c.status, text(196),
                           kPartStatusIconReady);
    status->setFont(uiFont(10 * s, true));
    auto* left = control(skin, &screen, kPartSoftKeyLeft, kPartSoftKeyLeftPressed, c.leftSoftKey, text(222));
    auto* right = control(skin, &screen, kPartSoftKeyRight, kPartSoftKeyRightPressed, c.rightSoftKey, text(106));
    left->setFont(uiFont(11 * s, true));
    right->setFont(uiFont(11 * s, true));
    control(skin, &screen, kPartPlayButton, kPartPlayButtonPressed, g.playButton);
    control(skin, &screen, kPartScrollUpButton, kPartScrollUpButtonPressed, g.scrollUp);
    control(skin, &screen, kPartScrollDownButton, kPartScrollDownButtonPressed, g.scrollDown);

    auto* list = new QListWidget(&screen);
    list->setGeometry(g.listText.x, g.listText.y, g.listText.width, g.listText.height);
    list->setWordWrap(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    styleList(list, skin, s);
    list->setFont(uiFont(12 * s));
    for (const char* phrase : {"I would like to book a table for two.", "Could we see the menu, please?",
                               "What do you recommend?", "I am allergic to nuts.", "The bill, please.",
                               "Is service included?", "Where are the toilets?"}) {
        list->addItem(QString::fromUtf8(phrase));
    }
    list->setCurrentRow(0);
    return screen.grab().toImage();
}

// A gallery of the common controls on the dialog background.
QImage controlsPage(Skin& skin) {
    // The gallery uses fixed portrait coordinates at scale 1 on a 240 x 320 screen, whatever forms
    // the skin was loaded for.
    skin.setLayout(SkinLayout::Portrait);
    Screen screen(skin, {240, 320});
    screen.add(kPartDialogBackground, 0, 0);
    QColor ink = skin.textColorOn(kPartDialogBackground);
    QColor headerInk = skin.textColorOn(kPartPopupHeader);
    screen.addPainter([=](QPainter& p) {
        p.setPen(headerInk);
        p.setFont(uiFont(12, true));
        p.drawText(QRect(117, 2, 120, 21), Qt::AlignRight | Qt::AlignVCenter, text(109));
        p.setPen(ink);
        p.setFont(uiFont(11));
        p.drawText(QPoint(28, 121), text(138));
        p.drawText(QPoint(28, 141), text(139));
        p.drawText(QPoint(108, 121), QStringLiteral("C"));
        p.drawText(QPoint(108, 141), QStringLiteral("F"));
        p.drawText(QPoint(8, 200), text(141));
    });
    // Tabs, check boxes and radios pass the same part for both states, so pressing them changes
    // nothing visible.
    auto* tab1 = control(skin, &screen, kPartTabActive, kPartTabActive, {6, 32}, text(137));
    auto* tab2 = control(skin, &screen, kPartTabInactive, kPartTabInactive, {84, 32}, text(140));
    tab1->setFont(uiFont(11, true));
    tab2->setFont(uiFont(11));
    control(skin, &screen, kPartPushButton, kPartPushButtonPressed, {8, 66}, text(143))->setFont(uiFont(11));
    auto* pressed = control(skin, &screen, kPartPushButton, kPartPushButtonPressed, {112, 66}, text(144));
    // setPressed shows the pressed part without any input.
    pressed->setPressed(true);
    pressed->setFont(uiFont(11));
    control(skin, &screen, kPartDropButton, kPartDropButtonPressed, {212, 68});
    control(skin, &screen, kPartCheckBoxOn, kPartCheckBoxOn, {8, 108});
    control(skin, &screen, kPartCheckBoxOff, kPartCheckBoxOff, {8, 128});
    control(skin, &screen, kPartRadioOn, kPartRadioOn, {88, 108});
    control(skin, &screen, kPartRadioOff, kPartRadioOff, {88, 128});
    control(skin, &screen, kPartCalendarButton, kPartCalendarButtonPressed, {150, 108});
    control(skin, &screen, kPartRefreshButton, kPartRefreshButtonPressed, {178, 108});
    control(skin, &screen, kPartZoomInButton, kPartZoomInButton, {206, 104});
    screen.add(kPartProgressTrack, 20, 160);
    // The lambda captures skin by reference, which holds because grab runs it inside this
    // function. Clipping to 62% of the fill width draws a partly filled bar: a 200 px fill shows
    // 124 px. save and restore keep the clip from reaching later painting.
    screen.addPainter([&skin](QPainter& p) {
        p.save();
        PartRect fill = skin.partRect(kPartProgressFill);
        p.setClipRect(QRect(20, 160, fill.width() * 62 / 100, fill.height()));
        skin.drawPart(p, kPartProgressFill, 20, 160);
        p.restore();
    });
    SoundWindowGeometry sound = soundWindowGeometry(SkinLayout::Portrait);
    screen.add(kPartSoundWindowBackground, 5, 210);
    // Sound window parts sit at the window origin (5, 210) plus the geometry's offsets. The knob
    // is placed 128 px along the slider.
    screen.add(kPartIconSpeaker, 5 + sound.icon.x, 210 + sound.icon.y);
    screen.add(kPartSliderTrack, 5 + sound.slider.x, 210 + sound.slider.y);
    screen.add(kPartSliderKnob, 5 + sound.slider.x + 8 + 120, 210 + sound.slider.y + 2);
    auto* left = control(skin, &screen, kPartSoftKeyLeft, kPartSoftKeyLeftPressed, pageChrome(SkinLayout::Portrait).leftSoftKey, text(144));
    auto* right = control(skin, &screen, kPartSoftKeyRight, kPartSoftKeyRightPressed, pageChrome(SkinLayout::Portrait).rightSoftKey, text(145));
    left->setFont(uiFont(11, true));
    right->setFont(uiFont(11, true));
    right->setPressed(true);
    return screen.grab().toImage();
}

// The converter's category page and the world clock faces.
QImage tilesPage(Skin& skin) {
    skin.setLayout(SkinLayout::Portrait);
    Screen screen(skin, {240, 320});
    screen.add(kPartPageBackground, 0, 0);
    QColor headerInk = skin.textColorOn(kPartPopupHeader);
    screen.addPainter([=](QPainter& p) {
        p.setPen(headerInk);
        p.setFont(uiFont(12, true));
        // Portrait screens show the caption without the word "Converter".
        QString caption = text(2123).remove(QStringLiteral("Converter")).trimmed();
        p.drawText(QRect(117, 2, 120, 21), Qt::AlignRight | Qt::AlignVCenter, caption);
    });
    // Tiles run in two columns with 4 px gaps across and 8 px gaps down. For example, i = 5 lands
    // in column 1, row 2, at x = 6 + tile.width + 4 and y = 32 + 2 × (tile.height + 8). Label ids
    // count up from 2124 and icon parts from kPartIconLength.
    PixelSize tile = skinPartSize(SkinLayout::Portrait, kPartCategoryButton);
    for (int i = 0; i < 8; ++i) {
        PixelPoint at{6 + (i % 2) * (tile.width + 4), 32 + (i / 2) * (tile.height + 8)};
        auto* c = control(skin, &screen, kPartCategoryButton, kPartCategoryButtonPressed, at, text(2124 + i),
                          kPartIconLength + i);
        c->setFont(uiFont(11, true));
        // The fourth tile is drawn in its pressed state.
        if (i == 3) c->setPressed(true);
    }
    control(skin, &screen, kPartSoftKeyRight, kPartSoftKeyRightPressed, pageChrome(SkinLayout::Portrait).rightSoftKey, text(106))
        ->setFont(uiFont(11, true));
    return screen.grab().toImage();
}

// Every part of the portrait table with its number.
QImage partsSheet(Skin& skin, SkinLayout layout) {
    skin.setLayout(layout);
    // Cells are 260 px wide for Portrait and 500 px for every other layout.
    const int columns = 4, cellW = layout == SkinLayout::Portrait ? 260 : 500;
    std::vector<std::pair<int, QRect>> cells;
    int x = 0, y = 0, rowH = 0, col = 0;
    // The layout pass comes first because the image height is known only after the last row, so
    // the rectangles are collected before the image is made.
    for (int part = 0; part < kSkinPartCount; ++part) {
        QSize size = skin.partSize(part);
        // A part is clipped to at most cellW - 10 wide and 420 tall, so large backgrounds stay out
        // of neighbouring cells.
        int w = std::min(size.width(), cellW - 10), h = std::min(size.height(), 420);
        // The wrap happens before the fifth, ninth and later parts, so each row holds four. A row
        // is as tall as its tallest clipped part plus 24 px for the next row's labels.
        if (col == columns) {
            col = 0;
            x = 0;
            y += rowH + 24;
            rowH = 0;
        }
        cells.push_back({part, QRect(x + 5, y + 18, w, h)});
        rowH = std::max(rowH, h);
        x += cellW;
        ++col;
    }
    QImage image(columns * cellW, y + rowH + 30, QImage::Format_RGB32);
    image.fill(QColor("#80868f"));
    QPainter p(&image);
    p.setFont(uiFont(12, true));
    for (const auto& [part, rect] : cells) {
        p.setPen(Qt::white);
        QSize size = skin.partSize(part);
        // The label shows the part's full size even when the drawing is clipped.
        p.drawText(rect.left(), rect.top() - 4, QStringLiteral("%1  (%2 x %3)").arg(part).arg(size.width()).arg(size.height()));
        p.save();
        p.setClipRect(rect);
        skin.drawPart(p, part, rect.left(), rect.top());
        p.restore();
    }
    return image;
}

// The small parts, enlarged so that every pixel shows.
QImage smallPartsZoomed(Skin& skin, int zoom) {
    skin.setLayout(SkinLayout::Portrait);
    std::vector<int> parts;
    for (int part = 0; part < kSkinPartCount; ++part) {
        QSize size = skin.partSize(part);
        // Only parts no larger than 112 x 60 qualify.
        if (size.width() <= 112 && size.height() <= 60) parts.push_back(part);
    }
    // Cells fit the largest qualifying part at half the zoom plus margins: zoom 4 gives 240 x 146
    // cells.
    const int columns = 6, cellW = 112 * zoom / 2 + 16, cellH = 60 * zoom / 2 + 26;
    // Rows are rounded up, so 13 parts in 6 columns need 3 rows.
    int rows = (static_cast<int>(parts.size()) + columns - 1) / columns;
    QImage image(columns * cellW, rows * cellH, QImage::Format_RGB32);
    image.fill(QColor("#80868f"));
    QPainter p(&image);
    p.setFont(uiFont(14, true));
    for (size_t i = 0; i < parts.size(); ++i) {
        int x = static_cast<int>(i % columns) * cellW + 8, y = static_cast<int>(i / columns) * cellH + 20;
        PartRect r = skin.partRect(parts[i]);
        // Full zoom is used when it fits the cell minus its margins, otherwise half. At zoom 4 a
        // 40 x 20 part becomes 160 x 80, while a 100 x 40 part would need 400 px and is drawn at
        // 2.
        int z = (r.width() * zoom <= cellW - 16 && r.height() * zoom <= cellH - 26) ? zoom : zoom / 2;
        p.setPen(Qt::white);
        p.drawText(x, y - 5, QString::number(parts[i]));
        QImage piece = skin.picture().copy(r.left, r.top, r.width(), r.height());
        // scaled defaults to fast transformation, which repeats pixels without smoothing so each
        // one stays sharp.
        p.drawImage(x, y, piece.scaled(piece.size() * z));
    }
    return image;
}

QImage weatherSheet(Skin& skin) {
    skin.setLayout(SkinLayout::Portrait);
    // A 7 x 7 grid of 40 x 44 cells: icon i goes to column i % 7 and row i / 7, with its number in
    // a 12 px band below it.
    QImage image(7 * 40, 7 * 44, QImage::Format_RGB32);
    image.fill(skin.partCentreColor(kPartPhraseListBackground));
    QPainter p(&image);
    p.setFont(uiFont(9));
    p.setPen(skin.textColorOn(kPartPhraseListBackground));
    for (int i = 0; i <= kWeatherIconNoData; ++i) {
        PartRect r = weatherIconRect(SkinLayout::Portrait, i);
        int x = (i % 7) * 40 + 8, y = (i / 7) * 44 + 4;
        // Each icon is copied straight from the skin picture by its rectangle, not drawn through
        // the part table.
        p.drawImage(x, y, skin.picture(), r.left, r.top, r.width(), r.height());
        p.drawText(QRect(x - 8, y + 25, 40, 12), Qt::AlignCenter, QString::number(i));
    }
    return image;
}

// Several screens side by side, enlarged twice, for a close look.
QImage overview(const std::vector<QImage>& screens) {
    // Two 240 x 320 screens give 16 + 2 x (480 + 16) = 1008 px width and 640 + 32 px height.
    int width = 16, height = 0;
    for (const auto& screen : screens) {
        width += screen.width() * 2 + 16;
        height = std::max(height, screen.height() * 2);
    }
    QImage image(width, height + 32, QImage::Format_RGB32);
    image.fill(QColor("#5b6068"));
    QPainter p(&image);
    int x = 16;
    for (const auto& screen : screens) {
        p.drawImage(x, 16, screen.scaled(screen.size() * 2));
        x += screen.width() * 2 + 16;
    }
    return image;
}

// A screen enlarged twice pixel by pixel beside its layout drawn at twice
// the size: the two should differ only in sharpness.
QImage besideItsDouble(const QImage& standard, const QImage& doubled) {
    // 16 px margins sit left, between and right. The height fits the taller of the two with 16 px
    // above and below.
    QImage image(standard.width() * 2 + doubled.width() + 48, std::max(standard.height() * 2, doubled.height()) + 32,
                 QImage::Format_RGB32);
    image.fill(QColor("#5b6068"));
    QPainter p(&image);
    p.drawImage(16, 16, standard.scaled(standard.size() * 2));
    p.drawImage(standard.width() * 2 + 32, 16, doubled);
    return image;
}

bool save(const QImage& image, const QDir& out, const QString& name) {
    // QImage::save picks the format from the file name's extension. A failure is reported and
    // returned, so the remaining files are still written.
    if (image.save(out.filePath(name))) return true;
    std::fprintf(stderr, "skinpreview: cannot write %s\n", qPrintable(out.filePath(name)));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // QApplication chooses the platform plugin when it is constructed, so the offscreen default
    // must be set before that. A value already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The exit code is 2 for wrong usage, and 1 when a skin fails to load or any save fails.
    if (argc < 3) {
        std::fprintf(stderr, "usage: skinpreview <skin folder> <output folder> [Lang file]\n");
        return 2;
    }
    QDir skins(QString::fromLocal8Bit(argv[1]));
    QDir out(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(out.path());
    // Interface strings are loaded only when a third argument is given.
    if (argc > 3) uiStrings().load(argv[3]);

    const ScreenForm forms[] = {{240, 320, u"PocketPC"}, {240, 240, u"PocketPC"}, {320, 240, u"PocketPC"},
                                {176, 220, u"Smartphone"}, {640, 480, u"PocketPC"}, {480, 640, u"PocketPC"},
                                {480, 800, u"PocketPC"}, {800, 480, u"PocketPC"}};
    bool ok = true;
    // Each skin number is loaded twice, once from the file named for 240 x 320 and once for 480 x
    // 800. Each copy draws only the forms whose highResolution matches.
    for (int number : {1, 2}) {
        for (bool high : {false, true}) {
            Skin skin;
            ScreenForm form = high ? ScreenForm{480, 800, u"PocketPC"} : ScreenForm{240, 320, u"PocketPC"};
            // A load failure ends the whole run at once, with no further files written.
            if (!skin.load(skins.filePath(QString::fromStdU16String(skinFileName(number, form))).toStdString())) return 1;
            // Keyed by layout, so a later form with the same layout replaces the earlier pair.
            std::map<SkinLayout, std::pair<QImage, QImage>> drawn;
            for (const auto& f : forms) {
                if (f.highResolution() != high) continue;
                QString tag = QStringLiteral("skin%1_%2x%3").arg(number).arg(f.width).arg(f.height);
                QImage main = mainWindow(skin, f), phrases = phrasePage(skin, f);
                ok &= save(main, out, tag + "_main.png");
                ok &= save(phrases, out, tag + "_phrases.png");
                if (f.width <= 320) ok &= save(overview({main, phrases}), out, tag + "_x2.png");
                drawn[skinLayoutFor(f)] = {main, phrases};
            }
            // A layout drawn as the double of another is set beside that smaller drawing, but only
            // when both were drawn from the same loaded skin.
            for (const auto& [layout, screens] : drawn) {
                auto base = skinLayoutDoubledFrom(layout);
                if (!base || !drawn.count(*base)) continue;
                QString tag = QStringLiteral("skin%1_%2_beside_%3").arg(number).arg(skinLayoutName(layout), skinLayoutName(*base));
                ok &= save(besideItsDouble(drawn.at(*base).first, screens.first), out, tag + "_main.png");
                ok &= save(besideItsDouble(drawn.at(*base).second, screens.second), out, tag + "_phrases.png");
            }
            // The low-resolution copy supplies the Portrait and VGA part sheets and the gallery
            // pages. The high-resolution copy adds only the HighResPortrait part sheet.
            if (!high) {
                ok &= save(partsSheet(skin, SkinLayout::Portrait), out, QStringLiteral("skin%1_parts.png").arg(number));
                ok &= save(partsSheet(skin, SkinLayout::VgaPortrait), out,
                           QStringLiteral("skin%1_parts_vga.png").arg(number));
                ok &= save(controlsPage(skin), out, QStringLiteral("skin%1_controls.png").arg(number));
                ok &= save(tilesPage(skin), out, QStringLiteral("skin%1_converter.png").arg(number));
                ok &= save(weatherSheet(skin), out, QStringLiteral("skin%1_weather.png").arg(number));
                ok &= save(smallPartsZoomed(skin, 4), out, QStringLiteral("skin%1_small_parts_x4.png").arg(number));
            } else {
                ok &= save(partsSheet(skin, SkinLayout::HighResPortrait), out,
                           QStringLiteral("skin%1_parts_L.png").arg(number));
            }
        }
    }
    return ok ? 0 : 1;
}
