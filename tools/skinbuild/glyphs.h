#pragma once
// The skin's vector icons, drawn on a 24 x 24 design grid into any box.

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace lexaro::skinbuild {

enum class Glyph {
    Close, UpLevel, Backward, Forward, ChevronUp, ChevronDown,
    SpeakerWaves, Speaker, Check, Microphone,
    FolderClosed, FolderOpen, SpeechBubble, Star, Magnifier, ContextTopics,
    Phrasebook, Guides, Currency, Weather, Clock, Flights, Events, Converter, Maps,
    Length, Area, Weight, Volume, Temperature, Pressure, MensWear, LadiesWear,
    GuidePack, Country, City, GetMore, LanguagePack, InterfaceLanguage,
    Calendar, Refresh, Location, Bookmark, Destination,
    Info, Help, Menu, Exit, Plus, Minus,
    TriangleRight, TriangleDown, Plane,
};

struct GlyphColors {
    QColor primary;     // main strokes and shapes
    QColor secondary;   // accents
    QColor neutral;     // quiet details
    QColor tint;        // light fills inside outlines
    QColor background;  // what the icon sits on (cut-outs)
};

void drawGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const GlyphColors& colors);

}  // namespace lexaro::skinbuild
