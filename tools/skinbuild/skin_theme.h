#pragma once
// The two looks of the skin. Parts that controls are drawn on are flat
// colours (the header band, the soft-key bar, the body, the list), so that
// every opaque part blends into the place it is drawn at.

#include <QColor>

namespace lexaro::skinbuild {

struct SkinTheme {
    int number = 1;
    bool dark = false;

    // Bands and surfaces.
    QColor header, headerHighlight, headerAccent, headerText;
    QColor body, dialogBody, list, groove;
    QColor bar, barLine;
    QColor edge, edgeHighlight;
    QColor card, cardBorder, shadow;
    QColor translation, translationStripe;
    QColor well, wellBorder;  // the microphone's tab and its holder

    // Plates and buttons.
    QColor plate, plateBorder, plateHighlight, plateText;
    QColor platePressed, platePressedBorder;
    QColor button, buttonBorder, buttonHighlight;
    QColor buttonPressed, buttonPressedBorder;
    QColor buttonDisabled, buttonDisabledBorder;
    QColor headerButton, headerButtonPressed, headerGlyph;
    QColor status, statusActive;

    // Glyphs and marks.
    QColor accent, accentLight, accentDark;
    QColor primary, secondary, neutral, disabledGlyph;
    QColor micOn, micOff, micGlow;
    QColor selection, selectionBar;
    QColor clockFace, clockRim, clockTick;
    QColor sun, cloud, cloudLine, rain, snow, bolt;
};

// Skin 1: light, with a deep-blue header band and warm orange accents.
// Skin 2: dark graphite with amber accents.
SkinTheme skinTheme(int number);

}  // namespace lexaro::skinbuild
