/*
 * Builds the two palettes of the skin and picks one by number. Each factory starts from a
 * default-constructed SkinTheme and assigns every colour field, so a field added to the struct but
 * not set in both factories stays a default, invalid QColor. skinTheme builds a fresh value on
 * each call, so callers may change their copy freely.
 */
#include "tools/skinbuild/skin_theme.h"

namespace lexaro::skinbuild {

namespace {

// Light palette with number 1 and dark false. Only shadow and micGlow are translucent: they are
// given as RGBA, with alphas of 34 and 90 out of 255. Every other colour is opaque.
SkinTheme azure() {
    SkinTheme t;
    t.number = 1;
    t.dark = false;
    t.header = QColor("#1a46a0");
    t.headerHighlight = QColor("#3a67c2");
    t.headerAccent = QColor("#f59e0b");
    t.headerText = QColor("#ffffff");
    t.body = QColor("#edf1f7");
    t.dialogBody = QColor("#f1f4f9");
    t.list = QColor("#ffffff");
    t.groove = QColor("#f0f3f8");
    t.bar = QColor("#ffffff");
    t.barLine = QColor("#d2dae7");
    t.edge = QColor("#1a46a0");
    t.edgeHighlight = QColor("#f59e0b");
    t.card = QColor("#ffffff");
    t.cardBorder = QColor("#d3dbe8");
    t.shadow = QColor(22, 44, 92, 34);
    t.translation = QColor("#fffaf0");
    t.translationStripe = QColor("#f59e0b");
    // This copies edge, so it must stay after the line that sets edge. If it were moved earlier,
    // well would take the default, invalid colour.
    t.well = t.edge;
    t.wellBorder = QColor("#7f9ddb");
    t.plate = QColor("#2358c4");
    t.plateBorder = QColor("#1a469f");
    t.plateHighlight = QColor("#4d80e4");
    t.plateText = QColor("#ffffff");
    t.platePressed = QColor("#163a86");
    t.platePressedBorder = QColor("#10306f");
    t.button = QColor("#ffffff");
    t.buttonBorder = QColor("#b7c4d9");
    t.buttonHighlight = QColor("#ffffff");
    t.buttonPressed = QColor("#dfe8f7");
    t.buttonPressedBorder = QColor("#2358c4");
    t.buttonDisabled = QColor("#f4f6f9");
    t.buttonDisabledBorder = QColor("#dde3ec");
    t.headerButton = QColor("#2f5bb2");
    t.headerButtonPressed = QColor("#f59e0b");
    t.headerGlyph = QColor("#ffffff");
    t.status = QColor("#12357f");
    t.statusActive = QColor("#f59e0b");
    t.accent = QColor("#f59e0b");
    t.accentLight = QColor("#ffd27a");
    t.accentDark = QColor("#c47a00");
    t.primary = QColor("#2358c4");
    t.secondary = QColor("#f59e0b");
    t.neutral = QColor("#8793a7");
    t.disabledGlyph = QColor("#c3cad6");
    t.micOn = QColor("#e53935");
    t.micOff = QColor("#a3adbd");
    t.micGlow = QColor(229, 57, 53, 90);
    t.selection = QColor("#dce7fb");
    t.selectionBar = QColor("#2358c4");
    t.clockFace = QColor("#ffffff");
    t.clockRim = QColor("#1a46a0");
    t.clockTick = QColor("#33415c");
    t.sun = QColor("#f8b400");
    t.cloud = QColor("#e6ebf2");
    t.cloudLine = QColor("#8b98ad");
    t.rain = QColor("#2f7de1");
    t.snow = QColor("#7fb7ef");
    t.bolt = QColor("#f59e0b");
    return t;
}

// Dark palette with number 2 and dark true. The weather glyphs read the dark flag to pick their
// fixed moon, star, hail and thermometer colours, so the flag must match the palette.
SkinTheme graphite() {
    SkinTheme t;
    t.number = 2;
    t.dark = true;
    t.header = QColor("#25282d");
    t.headerHighlight = QColor("#383c43");
    t.headerAccent = QColor("#ffb000");
    t.headerText = QColor("#f2f2f2");
    t.body = QColor("#1c1e22");
    t.dialogBody = QColor("#1f2125");
    t.list = QColor("#272a2f");
    t.groove = QColor("#202327");
    t.bar = QColor("#25282d");
    t.barLine = QColor("#3a3e45");
    t.edge = QColor("#141517");
    t.edgeHighlight = QColor("#ffb000");
    t.card = QColor("#272a2f");
    t.cardBorder = QColor("#3a3e46");
    // Pure black at alpha 110 is far more opaque than azure's alpha of 34.
    t.shadow = QColor(0, 0, 0, 110);
    t.translation = QColor("#2e2b25");
    t.translationStripe = QColor("#ffb000");
    // As in azure, this depends on edge being set first.
    t.well = t.edge;
    t.wellBorder = QColor("#5b616a");
    t.plate = QColor("#363a41");
    t.plateBorder = QColor("#4b5059");
    t.plateHighlight = QColor("#454a52");
    t.plateText = QColor("#f2f2f2");
    t.platePressed = QColor("#4a3707");
    t.platePressedBorder = QColor("#ffb000");
    t.button = QColor("#32363c");
    t.buttonBorder = QColor("#4b5058");
    t.buttonHighlight = QColor("#3f444b");
    t.buttonPressed = QColor("#3f3312");
    t.buttonPressedBorder = QColor("#ffb000");
    t.buttonDisabled = QColor("#24272b");
    t.buttonDisabledBorder = QColor("#32353a");
    t.headerButton = QColor("#33373d");
    t.headerButtonPressed = QColor("#ffb000");
    t.headerGlyph = QColor("#eeeeee");
    t.status = QColor("#16181b");
    t.statusActive = QColor("#ffb000");
    t.accent = QColor("#ffb000");
    t.accentLight = QColor("#ffd36b");
    t.accentDark = QColor("#b87f00");
    // Here primary is the same colour as accent, whereas in azure the two differ. Code that draws
    // primary over accent will not show a contrast in this theme.
    t.primary = QColor("#ffb000");
    t.secondary = QColor("#d8dce2");
    t.neutral = QColor("#858d98");
    t.disabledGlyph = QColor("#4a4f57");
    // The microphone's on state reuses the accent colour. Its glow keeps azure's alpha of 90.
    t.micOn = QColor("#ffb000");
    t.micOff = QColor("#8a929d");
    t.micGlow = QColor(255, 176, 0, 90);
    t.selection = QColor("#3d3319");
    t.selectionBar = QColor("#ffb000");
    t.clockFace = QColor("#2a2d32");
    t.clockRim = QColor("#ffb000");
    t.clockTick = QColor("#d8dce2");
    t.sun = QColor("#ffb300");
    t.cloud = QColor("#c9cfd8");
    t.cloudLine = QColor("#8e96a3");
    t.rain = QColor("#4d9bff");
    t.snow = QColor("#a9d2ff");
    t.bolt = QColor("#ffb000");
    return t;
}

}  // namespace

// Only 2 selects graphite. Every other value, including 0, negatives and unknown numbers, falls
// back to azure, so a new palette needs its own branch here.
SkinTheme skinTheme(int number) { return number == 2 ? graphite() : azure(); }

}  // namespace lexaro::skinbuild
