/*
 * Turns one sheet item into its picture. PartPainter::render picks a drawing by part number and
 * throws std::logic_error when the result does not match the item's rectangle. Main window pieces
 * are cut from a whole main-window picture, drawn once per layout and cached in mainPictures_, at
 * the offsets that the main window paint list gives. Page, dialog, popup, panel and header
 * backgrounds come from the background helpers. Every other part goes through uniformPart, which
 * fills the part's ground colour, scales the painter by the item's scale and draws in unscaled
 * units. The lookup functions below decide the branch, the ground colour and the face for each
 * part number.
 */
#include "tools/skinbuild/part_painter.h"

#include <QPainter>
#include <optional>
#include <stdexcept>

#include "app/skin/main_window_paint.h"
#include "app/skin/weather_icons.h"
#include "tools/skinbuild/backgrounds.h"
#include "tools/skinbuild/controls.h"
#include "tools/skinbuild/paint_kit.h"
#include "tools/skinbuild/weather_glyphs.h"

namespace lexaro::skinbuild {

using namespace app;

namespace {

// These parts are cut from the cached main-window picture instead of being drawn on their own, so
// neighbouring pieces line up exactly.
bool isMainWindowPiece(int part) {
    switch (part) {
    case kPartMainBackground:
    case kPartMainLandscapeLeft:
    case kPartMainLandscapeMiddle:
    case kPartMainLandscapeRight:
    case kPartMainBottomEdge:
    case kPartMainLandscapeBottomEdge:
    case kPartMainBottomPanelHighRes:
    case kPartMainHighResLandscapeLeft:
    case kPartMainHighResLandscapeMiddle:
    case kPartMainHighResLandscapeCrest:
    case kPartMainHighResLandscapeBottomLeft:
    case kPartMainHighResLandscapeBottomRight:
        return true;
    default:
        return false;
    }
}

// These are list icons drawn as a bare glyph. nullopt means the part needs its own drawing.
// groundOf also uses this to put such icons on the list colour.
std::optional<Glyph> iconGlyph(int part) {
    switch (part) {
    case kPartIconTopicGroup: return Glyph::FolderClosed;
    case kPartIconTopicGroupOpen: return Glyph::FolderOpen;
    case kPartIconTopic: return Glyph::SpeechBubble;
    case kPartIconFavourites: return Glyph::Star;
    case kPartIconSearchResults: return Glyph::Magnifier;
    case kPartIconSpeaker: return Glyph::Speaker;
    case kPartIconContextTopics: return Glyph::ContextTopics;
    case kPartIconPhrasebook: return Glyph::Phrasebook;
    case kPartIconGuides: return Glyph::Guides;
    case kPartIconCurrency: return Glyph::Currency;
    case kPartIconWeather: return Glyph::Weather;
    case kPartIconClock: return Glyph::Clock;
    case kPartIconFlights: return Glyph::Flights;
    case kPartIconEvents: return Glyph::Events;
    case kPartIconConverter: return Glyph::Converter;
    case kPartIconMaps: return Glyph::Maps;
    case kPartIconLength: return Glyph::Length;
    case kPartIconArea: return Glyph::Area;
    case kPartIconWeight: return Glyph::Weight;
    case kPartIconVolume: return Glyph::Volume;
    case kPartIconTemperature: return Glyph::Temperature;
    case kPartIconPressure: return Glyph::Pressure;
    case kPartIconMensWear: return Glyph::MensWear;
    case kPartIconLadiesWear: return Glyph::LadiesWear;
    case kPartIconGuidePack: return Glyph::GuidePack;
    case kPartIconCountry: return Glyph::Country;
    case kPartIconCity: return Glyph::City;
    case kPartIconGetMore: return Glyph::GetMore;
    case kPartIconLanguagePack: return Glyph::LanguagePack;
    case kPartIconInterfaceLanguage: return Glyph::InterfaceLanguage;
    case kPartIconLocation: return Glyph::Location;
    case kPartIconBookmark: return Glyph::Bookmark;
    case kPartIconDestination: return Glyph::Destination;
    case kPartIconInfo: return Glyph::Info;
    case kPartIconHelp: return Glyph::Help;
    case kPartIconMenu: return Glyph::Menu;
    case kPartIconExit: return Glyph::Exit;
    default: return std::nullopt;
    }
}

// The colour a part is drawn on, so that it blends into its place.
QColor groundOf(int part, const SkinTheme& t) {
    // Header buttons and status plates take the header colour. Soft keys, the play button and the
    // label plate take the bar colour. Scroll buttons take the groove colour.
    switch (part) {
    case kPartCloseButton: case kPartCloseButtonPressed:
    case kPartUpLevelButton: case kPartUpLevelButtonPressed:
    case kPartBackwardButton: case kPartBackwardButtonPressed: case kPartBackwardButtonDisabled:
    case kPartForwardButton: case kPartForwardButtonPressed: case kPartForwardButtonDisabled:
    case kPartStatusPlate: case kPartStatusPlateActive:
        return t.header;
    case kPartSoftKeyLeft: case kPartSoftKeyLeftPressed:
    case kPartSoftKeyRight: case kPartSoftKeyRightPressed:
    case kPartPlayButton: case kPartPlayButtonPressed: case kPartPlayButtonDisabled:
    case kPartMainLabelPlate: case kPartMainLabelPlatePressed:
        return t.bar;
    case kPartScrollUpButton: case kPartScrollUpButtonPressed:
    case kPartScrollDownButton: case kPartScrollDownButtonPressed:
        return t.groove;
    case kPartMicrophoneOn: case kPartMicrophoneOff:
        return t.well;
    case kPartStatusIconReady:
        return t.status;
    case kPartStatusIconMicrophone: case kPartStatusIconPlaying:
        return t.statusActive;
    case kPartTreeCollapsed: case kPartTreeExpanded:
    case kPartSliderTrack: case kPartWeatherIcons:
        return t.list;
    default:
        // Any part not named above is an icon on the list colour when iconGlyph knows it;
        // otherwise it sits on the body colour.
        return iconGlyph(part) ? t.list : t.body;
    }
}

// Only the Pressed and Disabled variants listed here change face. On/off parts such as check boxes
// stay Normal and pass their state as a separate bool.
Face faceOf(int part) {
    switch (part) {
    case kPartSoftKeyLeftPressed: case kPartSoftKeyRightPressed: case kPartCloseButtonPressed:
    case kPartUpLevelButtonPressed: case kPartBackwardButtonPressed: case kPartForwardButtonPressed:
    case kPartPlayButtonPressed: case kPartScrollUpButtonPressed: case kPartScrollDownButtonPressed:
    case kPartPushButtonPressed: case kPartDropButtonPressed: case kPartCalendarButtonPressed:
    case kPartRefreshButtonPressed: case kPartMainLabelPlatePressed: case kPartCategoryButtonPressed:
        return Face::Pressed;
    case kPartBackwardButtonDisabled: case kPartForwardButtonDisabled: case kPartPlayButtonDisabled:
    case kPartPushButtonDisabled:
        return Face::Disabled;
    default:
        return Face::Normal;
    }
}

}  // namespace

QImage PartPainter::render(const SkinSheetItem& item) {
    const int part = item.part;
    const int s = item.scale;
    // The size is the item's rectangle in pixels. The helpers below receive it together with the
    // scale s, and uniformPart draws in units of pixels divided by s.
    const QSize size(item.rect.width(), item.rect.height());
    QImage image;
    // The checks run in order. Main window pieces come first, then the single background parts,
    // and everything else falls through to uniformPart.
    if (isMainWindowPiece(part)) {
        image = mainWindowPiece(item);
    } else if (part == kPartPageBackground) {
        image = pageBackground(item.layout, theme_);
    } else if (part == kPartDialogBackground) {
        image = dialogBackground(item.layout, theme_);
    } else if (part == kPartPopupBackground) {
        image = popupBackground(size, s, theme_);
    } else if (part == kPartPhraseListBackground) {
        image = phraseListPanel(item.layout, theme_);
    } else if (part == kPartTranslationBackground) {
        image = translationPanel(item.layout, theme_);
    } else if (part == kPartSoundWindowBackground) {
        image = soundWindow(size, s, theme_);
    } else if (part == kPartSearchHeader || part == kPartPopupHeader) {
        image = headerBand(size, s, theme_, part == kPartSearchHeader);
    } else {
        image = uniformPart(part, size, s);
    }
    // Catches any helper that draws at a size other than the sheet slot. The exception reaches
    // main's catch, which ends the build with status 1.
    if (image.size() != size) {
        throw std::logic_error("part " + std::to_string(part) + " drawn at the wrong size");
    }
    return image;
}

QImage PartPainter::mainWindowPiece(const SkinSheetItem& item) {
    auto it = mainPictures_.find(item.layout);
    // The first piece of a layout draws the whole main-window picture. Later pieces of the same
    // layout reuse it from the cache.
    if (it == mainPictures_.end()) it = mainPictures_.emplace(item.layout, mainWindowPicture(item.layout, theme_)).first;
    PixelSize screen = skinLayoutScreen(item.layout);
    // The screen form is built from the layout's screen size, so the paint list gives the
    // positions that this layout actually uses.
    ScreenForm form{screen.width, screen.height, u"PocketPC"};
    // The first placement in the paint list that has this part gives the offset. The copy takes
    // the item's own width and height from that point.
    for (const auto& placement : mainWindowPaintList(form, false)) {
        if (placement.part == item.part) {
            return it->second.copy(placement.x, placement.y, item.rect.width(), item.rect.height());
        }
    }
    // A main-window part missing from this layout's paint list stops the build instead of leaving
    // a blank in the sheet.
    throw std::logic_error("main window part " + std::to_string(item.part) + " is not painted in layout " +
                           skinLayoutName(item.layout));
}

QImage PartPainter::uniformPart(int part, QSize size, int s) {
    const SkinTheme& t = theme_;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The image is filled with the ground colour first, so antialiased edges blend into the colour
    // the part will sit on.
    image.fill(groundOf(part, t));
    QPainter p(&image);
    prepare(p, s);
    // The box is in unscaled units. A 48 x 48 pixel part at scale 2 gives a 24 x 24 box.
    const QRectF box(0, 0, double(size.width()) / s, double(size.height()) / s);
    const Face face = faceOf(part);

    // Icon parts return here with the list glyph colours and never reach the switch below.
    if (auto glyph = iconGlyph(part)) {
        drawGlyph(p, *glyph, box, listGlyphColors(t));
        return image;
    }
    switch (part) {
    case kPartSoftKeyLeft: case kPartSoftKeyLeftPressed:
        drawSoftKeyPlate(p, box, PlateShape::Left, face, t);
        break;
    case kPartSoftKeyRight: case kPartSoftKeyRightPressed:
        drawSoftKeyPlate(p, box, PlateShape::Right, face, t);
        break;
    case kPartMainLabelPlate: case kPartMainLabelPlatePressed:
        drawSoftKeyPlate(p, box, PlateShape::Pill, face, t);
        break;
    case kPartCloseButton: case kPartCloseButtonPressed:
        drawHeaderButton(p, box, Glyph::Close, face, t);
        break;
    case kPartUpLevelButton: case kPartUpLevelButtonPressed:
        drawHeaderButton(p, box, Glyph::UpLevel, face, t);
        break;
    case kPartBackwardButton: case kPartBackwardButtonPressed: case kPartBackwardButtonDisabled:
        drawHeaderButton(p, box, Glyph::Backward, face, t);
        break;
    case kPartForwardButton: case kPartForwardButtonPressed: case kPartForwardButtonDisabled:
        drawHeaderButton(p, box, Glyph::Forward, face, t);
        break;
    case kPartPlayButton: case kPartPlayButtonPressed: case kPartPlayButtonDisabled:
        drawPlayButton(p, box, face, t);
        break;
    case kPartScrollUpButton: case kPartScrollUpButtonPressed:
        drawSmallButton(p, box, Glyph::ChevronUp, face, t, 4);
        break;
    case kPartScrollDownButton: case kPartScrollDownButtonPressed:
        drawSmallButton(p, box, Glyph::ChevronDown, face, t, 4);
        break;
    case kPartStatusPlate: case kPartStatusPlateActive:
        // The active flag comes from the part number itself. The same holds for the checked, on,
        // fill, large and pressed flags below.
        drawStatusPlate(p, box, part == kPartStatusPlateActive, t);
        break;
    case kPartPushButton: case kPartPushButtonPressed: case kPartPushButtonDisabled:
        drawPushButton(p, box, face, t);
        break;
    case kPartDropButton: case kPartDropButtonPressed:
        drawSmallButton(p, box, Glyph::TriangleDown, face, t, 4);
        break;
    case kPartCalendarButton: case kPartCalendarButtonPressed:
        drawSmallButton(p, box, Glyph::Calendar, face, t, 5);
        break;
    case kPartRefreshButton: case kPartRefreshButtonPressed:
        drawSmallButton(p, box, Glyph::Refresh, face, t, 5);
        break;
    case kPartCheckBoxOff: case kPartCheckBoxOn:
        drawCheckBox(p, box, part == kPartCheckBoxOn, t);
        break;
    case kPartRadioOff: case kPartRadioOn:
        drawRadio(p, box, part == kPartRadioOn, t);
        break;
    case kPartTreeCollapsed: case kPartTreeExpanded: {
        GlyphColors k = listGlyphColors(t);
        // The tree triangles use the theme's neutral colour as primary, so they are quieter than
        // list icons.
        k.primary = t.neutral;
        drawGlyph(p, part == kPartTreeCollapsed ? Glyph::TriangleRight : Glyph::TriangleDown, box, k);
        break;
    }
    case kPartTabActive: case kPartTabInactive:
        drawTab(p, box, part == kPartTabActive, t);
        break;
    case kPartProgressTrack: case kPartProgressFill:
        drawProgress(p, box, part == kPartProgressFill, t);
        break;
    case kPartListSelection:
        drawListSelection(p, box, t);
        break;
    case kPartSliderTrack:
        drawSliderTrack(p, box, t);
        break;
    case kPartSliderKnob:
        drawSliderKnob(p, box, t);
        break;
    case kPartCategoryButton: case kPartCategoryButtonPressed:
        drawCategoryTile(p, box, part == kPartCategoryButtonPressed, t);
        break;
    case kPartClockFaceLarge: case kPartClockFaceSmall:
        drawClockFace(p, box, part == kPartClockFaceLarge, t);
        break;
    case kPartAccentSwatch:
        // The swatch fills the whole box with the accent colour and draws nothing else.
        p.fillRect(box, t.accent);
        break;
    case kPartMicrophoneOn: case kPartMicrophoneOff:
        drawMicrophone(p, box, part == kPartMicrophoneOn, t);
        break;
    case kPartStatusIconReady:
        drawStatusIcon(p, box, Glyph::Check, false, t);
        break;
    case kPartStatusIconMicrophone:
        drawStatusIcon(p, box, Glyph::Microphone, true, t);
        break;
    case kPartStatusIconPlaying:
        drawStatusIcon(p, box, Glyph::SpeakerWaves, true, t);
        break;
    case kPartZoomInButton: case kPartZoomOutButton:
        drawZoomButton(p, box, part == kPartZoomInButton, t);
        break;
    case kPartWeatherIcons: {
        // Cells are square, each as wide as the box width divided by the column count. Icon i goes
        // to column i % columns of row i / columns, so index columns + 1 lands in column 1 of row
        // 1.
        double cell = box.width() / kWeatherIconColumns;
        // The loop is inclusive, so the no-data icon is drawn as the last cell.
        for (int i = 0; i <= kWeatherIconNoData; ++i) {
            QRectF at((i % kWeatherIconColumns) * cell, (i / kWeatherIconColumns) * cell, cell, cell);
            drawWeatherIcon(p, i, at, t);
        }
        break;
    }
    case kPartEmblem:
        // The emblem is inset 2 units on every side of the part.
        drawEmblem(p, box.adjusted(2, 2, -2, -2), t);
        break;
    default:
        // A part with no drawing stops the build instead of being left as a plain filled
        // rectangle.
        throw std::logic_error("no drawing for part " + std::to_string(part));
    }
    return image;
}

}  // namespace lexaro::skinbuild
