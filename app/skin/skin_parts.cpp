/*
 * Derives every skin layout's part table from a catalogue of part sizes. The drawings each picture
 * needs are collected, merged when part, size and scale agree, and packed by a skyline packer into
 * one of two pictures: the standard one and a grid-aligned high-resolution one. Each layout's
 * table then takes its drawn parts from the packing and its cut parts from its dialog background's
 * corner. Parts it never draws come from another layout on the same picture or from the part's
 * standIn. Catalogue and tables are built once, on first use, and the public functions read them.
 */
#include "app/skin/skin_parts.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace lexaro::app {

namespace {

constexpr int kLayouts = kSkinLayoutCount;
// The catalogue lists these layouts; a layout that doubles another one
// (skinLayoutDoubledFrom) takes that one's sizes, doubled.
constexpr int kP = 0, kSq = 1, kL = 2, kSm = 3, kW = 4, kHiP = 5, kHiL = 6;

int index(SkinLayout layout) { return static_cast<int>(layout); }
SkinLayout layoutAt(int i) { return static_cast<SkinLayout>(i); }

// ---------------------------------------------------------------------------
// The catalogue: every part's size in every layout.
//
// A size of 0 x 0 means the layout never draws the part; its table entry
// then repeats the entry of the first layout of the same picture that has
// the part, or else the entry of the part's stand-in, so that every number
// always names real pixels. A "cut" part is the top-left corner of the
// dialog background of the same layout.

struct Size {
    int w = 0;
    int h = 0;
    bool cut = false;
};

struct PartSizes {
    // The array is zero-initialised, so layouts that perLayout and uniform leave out stay 0 x 0
    // until addDoubledLayouts fills them.
    std::array<Size, kLayouts> sizes{};
    // Names the part whose entry is used when no layout on the same picture draws this one;
    // kPartNone when there is none.
    int standIn = kPartNone;
};

Size cut(int w, int h) { return {w, h, true}; }

// Example: uniform(22, 22) gives 22 x 22 on portrait, square, landscape and small screens, and 44
// x 44 on the three scale-2 layouts listed.
PartSizes uniform(int w, int h) {
    PartSizes s;
    for (int i : {kP, kSq, kL, kSm}) s.sizes[i] = {w, h};
    for (int i : {kW, kHiP, kHiL}) s.sizes[i] = {2 * w, 2 * h};
    return s;
}

// The same part, narrower on small screens.
PartSizes uniformSmall(int w, int h, int smallW, int smallH) {
    PartSizes s = uniform(w, h);
    s.sizes[kSm] = {smallW, smallH};
    return s;
}

// Arguments follow the catalogue's layout order; any later layout stays 0 x 0 here.
PartSizes perLayout(Size p, Size sq, Size l, Size sm, Size w640, Size hip, Size hil, int standIn = kPartNone) {
    return {{p, sq, l, sm, w640, hip, hil}, standIn};
}

// Fills in the layouts that double another one: every size twice the
// other's, cut parts still cut.
void addDoubledLayouts(std::array<PartSizes, kSkinPartCount>& c) {
    for (SkinLayout layout : kAllSkinLayouts) {
        auto base = skinLayoutDoubledFrom(layout);
        if (!base) continue;
        for (PartSizes& part : c) {
            const Size& from = part.sizes[static_cast<size_t>(index(*base))];
            part.sizes[static_cast<size_t>(index(layout))] = {2 * from.w, 2 * from.h, from.cut};
        }
    }
}

const Size none{};

std::array<PartSizes, kSkinPartCount> buildCatalogue() {
    std::array<PartSizes, kSkinPartCount> c{};
    // Backgrounds.
    c[kPartPageBackground] = perLayout({240, 320}, {240, 240}, {320, 240}, {176, 220}, {640, 480}, {480, 800},
                                       {800, 480});
    c[kPartDialogBackground] = c[kPartPageBackground];
    // Portrait and high-resolution portrait take the popup from the dialog background's corner.
    // Square, landscape and high-resolution landscape draw none and resolve later to another
    // layout's entry on the same picture; high-resolution landscape thus gets high-resolution
    // portrait's corner.
    c[kPartPopupBackground] =
        perLayout(cut(230, 239), none, none, {170, 200}, {460, 478}, cut(460, 478), none);
    c[kPartFormBackground] = perLayout(cut(240, 214), cut(240, 134), cut(320, 134), cut(176, 114),
                                       cut(640, 268), cut(480, 588), cut(800, 268));
    // Soft keys, header and navigation buttons.
    for (int p : {kPartSoftKeyLeft, kPartSoftKeyLeftPressed, kPartSoftKeyRight, kPartSoftKeyRightPressed}) {
        c[p] = uniformSmall(96, 22, 72, 20);
    }
    for (int p = kPartCloseButton; p <= kPartBackwardButtonDisabled; ++p) c[p] = uniform(22, 22);
    for (int p = kPartForwardButton; p <= kPartForwardButtonDisabled; ++p) c[p] = uniform(22, 22);
    // Main window, cut from one full-screen picture per layout (see
    // mainWindowPaintList for where each piece goes).
    c[kPartMainBackground] = perLayout({240, 314}, {240, 235}, none, {176, 220}, none, {480, 625}, none);
    // Example of a standIn: on the high-resolution picture no layout draws this part, so the
    // high-resolution landscape table points it at kPartMainHighResLandscapeLeft's 440 x 470
    // drawing.
    c[kPartMainLandscapeLeft] = perLayout(none, none, {231, 235}, none, {462, 470}, none, none,
                                          kPartMainHighResLandscapeLeft);
    c[kPartMainLandscapeMiddle] = perLayout(none, none, {64, 235}, none, {128, 470}, none, none,
                                            kPartMainHighResLandscapeMiddle);
    c[kPartMainLandscapeRight] = perLayout(none, none, {25, 235}, none, {50, 470}, none, {50, 470});
    // High-resolution portrait draws no bottom edge and maps it to its bottom panel. The panel, in
    // turn, maps to a bottom edge on the standard picture.
    c[kPartMainBottomEdge] = perLayout({240, 6}, {240, 5}, none, none, none, none, none,
                                       kPartMainBottomPanelHighRes);
    c[kPartMainLandscapeBottomEdge] = perLayout(none, none, {320, 5}, none, {640, 10}, none, none,
                                                kPartMainHighResLandscapeBottomLeft);
    c[kPartMainBottomPanelHighRes] =
        perLayout(none, none, none, none, none, {480, 175}, none, kPartMainBottomEdge);
    c[kPartMainHighResLandscapeLeft] =
        perLayout(none, none, none, none, none, none, {440, 470}, kPartMainLandscapeLeft);
    c[kPartMainHighResLandscapeMiddle] =
        perLayout(none, none, none, none, none, none, {110, 470}, kPartMainLandscapeMiddle);
    c[kPartMainHighResLandscapeCrest] =
        perLayout(none, none, none, none, none, none, {290, 470}, kPartMainLandscapeMiddle);
    c[kPartMainHighResLandscapeBottomLeft] =
        perLayout(none, none, none, none, none, none, {400, 10}, kPartMainLandscapeBottomEdge);
    c[kPartMainHighResLandscapeBottomRight] =
        perLayout(none, none, none, none, none, none, {400, 10}, kPartMainLandscapeBottomEdge);
    // The pressed plate shares the size but gets its own drawing, because the part number is part
    // of the allocation key.
    c[kPartMainLabelPlate] = uniformSmall(104, 20, 72, 20);
    c[kPartMainLabelPlatePressed] = c[kPartMainLabelPlate];
    // Phrase page.
    for (int p = kPartPlayButton; p <= kPartPlayButtonDisabled; ++p) c[p] = uniformSmall(24, 24, 20, 20);
    for (int p = kPartScrollUpButton; p <= kPartScrollDownButtonPressed; ++p) c[p] = uniform(22, 18);
    c[kPartStatusPlate] = uniform(60, 18);
    c[kPartStatusPlateActive] = uniform(60, 18);
    c[kPartTranslationBackground] =
        perLayout({232, 96}, {232, 70}, {120, 150}, {172, 62}, {240, 300}, {464, 272}, {296, 300});
    c[kPartPhraseListBackground] =
        perLayout({232, 158}, {232, 104}, {188, 184}, {172, 100}, {376, 368}, {464, 400}, {480, 368});
    // Common controls.
    for (int p = kPartPushButton; p <= kPartPushButtonDisabled; ++p) c[p] = uniform(96, 24);
    c[kPartDropButton] = uniform(20, 20);
    c[kPartDropButtonPressed] = uniform(20, 20);
    for (int p = kPartCheckBoxOff; p <= kPartRadioOn; ++p) c[p] = uniform(16, 16);
    c[kPartTreeCollapsed] = uniform(12, 12);
    c[kPartTreeExpanded] = uniform(12, 12);
    c[kPartTabActive] = uniformSmall(76, 22, 58, 20);
    c[kPartTabInactive] = c[kPartTabActive];
    c[kPartProgressTrack] = uniformSmall(200, 12, 150, 12);
    c[kPartProgressFill] = c[kPartProgressTrack];
    c[kPartListSelection] = uniformSmall(232, 20, 172, 20);
    // Icons.
    for (int p = kPartIconTopicGroup; p <= kPartIconContextTopics; ++p) c[p] = uniform(16, 16);
    c[kPartSliderTrack] = uniformSmall(200, 24, 140, 24);
    c[kPartSliderKnob] = uniform(12, 20);
    for (int p = kPartIconPhrasebook; p <= kPartIconLadiesWear; ++p) c[p] = uniform(24, 24);
    c[kPartCategoryButton] =
        perLayout({112, 56}, {112, 42}, {100, 52}, {84, 40}, {200, 104}, {224, 140}, {248, 104});
    c[kPartCategoryButtonPressed] = c[kPartCategoryButton];
    c[kPartClockFaceLarge] = uniform(96, 96);
    c[kPartClockFaceSmall] = uniform(52, 52);
    c[kPartAccentSwatch] = uniform(8, 8);
    for (int p = kPartIconGuidePack; p <= kPartIconInterfaceLanguage; ++p) c[p] = uniform(16, 16);
    c[kPartSearchHeader] = uniformSmall(230, 30, 170, 30);
    for (int p = kPartCalendarButton; p <= kPartRefreshButtonPressed; ++p) c[p] = uniform(22, 22);
    for (int p = kPartIconLocation; p <= kPartIconDestination; ++p) c[p] = uniform(16, 16);
    c[kPartMicrophoneOn] = uniform(5, 9);
    c[kPartMicrophoneOff] = uniform(5, 9);
    for (int p = kPartStatusIconReady; p <= kPartStatusIconPlaying; ++p) c[p] = uniform(12, 12);
    c[kPartSoundWindowBackground] = uniformSmall(230, 48, 170, 48);
    c[kPartPopupHeader] = uniformSmall(230, 24, 170, 24);
    for (int p = kPartIconInfo; p <= kPartIconExit; ++p) c[p] = uniform(16, 16);
    c[kPartZoomInButton] = uniform(28, 28);
    c[kPartZoomOutButton] = uniform(28, 28);
    c[kPartWeatherIcons] = uniform(168, 168);
    c[kPartEmblem] = uniform(48, 48);
    // This must run after every entry is set, since it copies the base layout's final sizes.
    addDoubledLayouts(c);
    return c;
}

const std::array<PartSizes, kSkinPartCount>& catalogue() {
    static const auto c = buildCatalogue();
    return c;
}

// ---------------------------------------------------------------------------
// Packing: a skyline, lowest place first, then leftmost. Two parts keep
// fixed places: the page and dialog backgrounds of the standard portrait
// screen open the standard picture, as older skins have them.
//
// Layouts added to a picture later are packed in a round of their own,
// after the drawings of the older layouts, so that adding one never moves
// a part of another: skins drawn for the older table stay valid.

struct SheetLayoutRules {
    // Picture width in pixels; every drawing is packed within it.
    int width;
    // Free pixels kept between neighbouring drawings.
    int padding;
    // The grid that drawing positions and footprints snap to; 1 means none.
    int align;
};

SheetLayoutRules rules(SkinSheet sheet) {
    // The high-resolution picture is a JPEG: drawings start on the
    // boundaries of its 16-pixel colour blocks, with a margin of their own
    // edge around them, so that compression never mixes two parts.
    return sheet == SkinSheet::Standard ? SheetLayoutRules{1536, 2, 1} : SheetLayoutRules{1632, 16, 16};
}

// Rounds up to a multiple: alignUp(35, 16) is 48, and with align 1 the value is unchanged.
int alignUp(int value, int align) { return (value + align - 1) / align * align; }

// Drawings first needed by VgaPortrait are packed in a second round, after the rest of the
// standard picture.
int packingRound(SkinLayout layout) { return layout == SkinLayout::VgaPortrait ? 1 : 0; }

class Skyline {
public:
    // Keeps one height per pixel column: the lowest free row in it, 0 at the start.
    explicit Skyline(int width) : width_(width), heights_(static_cast<size_t>(width), 0) {}

    // Lifts columns x to x + w - 1 to at least top, clipped at the picture's width; heights never
    // fall.
    void raise(int x, int w, int top) {
        for (int i = x; i < x + w && i < width_; ++i) heights_[static_cast<size_t>(i)] = std::max(heights_[static_cast<size_t>(i)], top);
    }

    // The lowest, then leftmost, place for a footprint of w x h. Only the
    // starts of the skyline's steps are tried, as is usual for a skyline.
    std::pair<int, int> place(int w, int h, int align) {
        int bestX = -1, bestY = 0;
        for (int start = 0; start < width_; ++start) {
            // A column level with its left neighbour starts no new step and is skipped.
            if (start > 0 && heights_[static_cast<size_t>(start)] == heights_[static_cast<size_t>(start - 1)]) continue;
            int x = alignUp(start, align);
            if (x + w > width_) continue;
            int y = 0;
            // The footprint rests on the highest column under it, rounded to the grid.
            for (int i = x; i < x + w; ++i) y = std::max(y, heights_[static_cast<size_t>(i)]);
            y = alignUp(y, align);
            // Lower y wins, and on a tie the smaller x; the first candidate always counts.
            if (bestX < 0 || y < bestY || (y == bestY && x < bestX)) {
                bestX = x;
                bestY = y;
            }
        }
        if (bestX < 0) {  // wider than the picture: below everything
            bestX = 0;
            bestY = alignUp(*std::max_element(heights_.begin(), heights_.end()), align);
        }
        // Marks the footprint as taken, so later drawings go above or beside it.
        raise(bestX, w, bestY + h);
        return {bestX, bestY};
    }

private:
    int width_;
    std::vector<int> heights_;
};

// Identifies a drawing on one picture: layouts that need the same part at the same size and scale
// share a single drawing. The 16 x 16 icons of portrait, square, landscape and small screens all
// key to one drawing each.
struct AllocationKey {
    int part;
    int w;
    int h;
    int scale;
    bool operator<(const AllocationKey& o) const {
        return std::tie(part, w, h, scale) < std::tie(o.part, o.w, o.h, o.scale);
    }
};

struct Sheet {
    // Drawings are kept in collection order; byKey gives each key's index in them.
    std::vector<SkinSheetItem> items;
    std::map<AllocationKey, size_t> byKey;
    // The whole picture's size, worked out after packing.
    PixelSize size;
};

struct Tables {
    // Holds one part table per layout, indexed by the layout's value, and the sheets, indexed by
    // SkinSheet's value.
    std::array<SkinPartTable, kLayouts> tables{};
    std::array<Sheet, 2> sheets;
};

Tables buildTables() {
    Tables t;
    const auto& cat = catalogue();

    for (SkinSheet sheetKind : {SkinSheet::Standard, SkinSheet::HighResolution}) {
        Sheet& sheet = t.sheets[static_cast<size_t>(sheetKind)];
        auto r = rules(sheetKind);

        // Collect the drawings this picture needs, first come first named.
        for (SkinLayout layout : kAllSkinLayouts) {
            // Only layouts drawn on this picture are collected; skinSheetOf sends just the two
            // high-resolution ones to the other picture.
            if (skinSheetOf(layout) != sheetKind) continue;
            int scale = skinLayoutScale(layout);
            for (int part = 0; part < kSkinPartCount; ++part) {
                const Size& s = cat[static_cast<size_t>(part)].sizes[static_cast<size_t>(index(layout))];
                // Undrawn parts get no drawing, and cut parts take their pixels from the dialog
                // background instead.
                if (s.w == 0 || s.cut) continue;
                AllocationKey key{part, s.w, s.h, scale};
                if (sheet.byKey.count(key)) continue;
                // A drawing is recorded with the first layout, in kAllSkinLayouts order, that
                // needs it. That layout decides its packing round and whether it has a fixed
                // place.
                sheet.byKey[key] = sheet.items.size();
                // Until placement, rect holds only the size, from (0, 0).
                sheet.items.push_back({part, layout, scale, PartRect{0, 0, s.w - 1, s.h - 1}});
            }
        }

        // Place them: fixed ones first, then the tallest first.
        Skyline skyline(r.width);
        std::vector<size_t> order;
        for (size_t i = 0; i < sheet.items.size(); ++i) {
            auto& item = sheet.items[i];
            bool fixedPlace = sheetKind == SkinSheet::Standard && item.layout == SkinLayout::Portrait &&
                              (item.part == kPartPageBackground || item.part == kPartDialogBackground);
            if (fixedPlace) {
                // The page background goes at x 0 and the dialog background at x 480, each 240 x
                // 320. The skyline is raised over 242 columns each, so other drawings may fill
                // columns 242 to 479 between them.
                int x = item.part == kPartPageBackground ? 0 : 480;
                item.rect = {x, 0, x + 239, 319};
                skyline.raise(x, 240 + r.padding, 320 + r.padding);
            } else {
                order.push_back(i);
            }
        }
        // Sorts by round first, then taller drawings, then wider; stable_sort keeps collection
        // order among equal sizes.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            int roundA = packingRound(sheet.items[a].layout), roundB = packingRound(sheet.items[b].layout);
            if (roundA != roundB) return roundA < roundB;
            const auto& ra = sheet.items[a].rect;
            const auto& rb = sheet.items[b].rect;
            if (ra.height() != rb.height()) return ra.height() > rb.height();
            return ra.width() > rb.width();
        });
        for (size_t i : order) {
            auto& item = sheet.items[i];
            int w = item.rect.width(), h = item.rect.height();
            // The footprint is the drawing plus padding, snapped to the grid. A 22 x 22 standard
            // button takes 24 x 24 and sits at the footprint's corner. A 44 x 44 high-resolution
            // one takes alignUp(60, 16) = 64 and, moved in by 16, covers 16 to 59 of it.
            auto [x, y] = skyline.place(alignUp(w + r.padding, r.align), alignUp(h + r.padding, r.align), r.align);
            // The margin is shared: the drawing sits inside its footprint.
            x += r.align > 1 ? r.padding : 0;
            y += r.align > 1 ? r.padding : 0;
            item.rect = {x, y, x + w - 1, y + h - 1};
        }
        // The picture ends one padding past the lowest drawing and, on the high-resolution picture
        // only, one padding past the rightmost; both are rounded to its grid.
        int right = 0, bottom = 0;
        for (const auto& item : sheet.items) {
            right = std::max(right, item.rect.right + 1 + (r.align > 1 ? r.padding : 0));
            bottom = std::max(bottom, item.rect.bottom + 1 + r.padding);
        }
        sheet.size = {alignUp(right, std::max(r.align, 1)), alignUp(bottom, std::max(r.align, 1))};
    }

    // The tables: direct entries and cut parts first, then the parts a
    // layout never draws.
    std::array<std::array<bool, kSkinPartCount>, kLayouts> known{};
    // The first pass sets the parts this layout draws itself, then its cut parts; known marks the
    // entries it has set.
    for (SkinLayout layout : kAllSkinLayouts) {
        int li = index(layout);
        const Sheet& sheet = t.sheets[static_cast<size_t>(skinSheetOf(layout))];
        int scale = skinLayoutScale(layout);
        for (int part = 0; part < kSkinPartCount; ++part) {
            const Size& s = cat[static_cast<size_t>(part)].sizes[static_cast<size_t>(li)];
            if (s.w == 0 || s.cut) continue;
            // The collection loop recorded this key under the same conditions, so at() finds it.
            const auto& item = sheet.items[sheet.byKey.at({part, s.w, s.h, scale})];
            t.tables[static_cast<size_t>(li)][static_cast<size_t>(part)] = item.rect;
            known[static_cast<size_t>(li)][static_cast<size_t>(part)] = true;
        }
        for (int part = 0; part < kSkinPartCount; ++part) {
            const Size& s = cat[static_cast<size_t>(part)].sizes[static_cast<size_t>(li)];
            if (!s.cut) continue;
            // The dialog background has the page background's drawn sizes, so the first loop has
            // already set its entry. Portrait example: with the dialog background at (480, 0), the
            // 240 x 214 form background spans 480..719 by 0..213.
            PartRect from = t.tables[static_cast<size_t>(li)][kPartDialogBackground];
            t.tables[static_cast<size_t>(li)][static_cast<size_t>(part)] = {from.left, from.top, from.left + s.w - 1,
                                                                            from.top + s.h - 1};
            known[static_cast<size_t>(li)][static_cast<size_t>(part)] = true;
        }
    }
    // Looks, in kAllSkinLayouts order, for a layout on the same picture whose entry was set in the
    // first pass and whose size for the part is not 0. Cut parts count. Entries filled from here
    // on are not marked known, so they are never copied on.
    auto fromSameSheet = [&](int li, int part) -> std::optional<PartRect> {
        for (SkinLayout other : kAllSkinLayouts) {
            int oi = index(other);
            if (skinSheetOf(other) != skinSheetOf(layoutAt(li))) continue;
            if (known[static_cast<size_t>(oi)][static_cast<size_t>(part)] &&
                cat[static_cast<size_t>(part)].sizes[static_cast<size_t>(oi)].w != 0) {
                return t.tables[static_cast<size_t>(oi)][static_cast<size_t>(part)];
            }
        }
        return std::nullopt;
    };
    for (int li = 0; li < kLayouts; ++li) {
        for (int part = 0; part < kSkinPartCount; ++part) {
            if (known[static_cast<size_t>(li)][static_cast<size_t>(part)]) continue;
            auto rect = fromSameSheet(li, part);
            if (!rect) {
                int standIn = cat[static_cast<size_t>(part)].standIn;
                // When no layout on this picture draws the part, the entry of the part named by
                // standIn is used.
                rect = fromSameSheet(li, standIn);
            }
            // If that also finds nothing, the entry is an empty rectangle.
            t.tables[static_cast<size_t>(li)][static_cast<size_t>(part)] = rect.value_or(PartRect{});
        }
    }
    return t;
}

const Tables& tables() {
    static const Tables t = buildTables();
    return t;
}

}  // namespace

// The tests run in this order, so a high-resolution landscape form gets HighResLandscape before
// any other test, and a form that is both small and landscape gets Small.
SkinLayout skinLayoutFor(const ScreenForm& form) {
    if (form.highResolution()) return form.landscape() ? SkinLayout::HighResLandscape : SkinLayout::HighResPortrait;
    if (form.wide640()) return SkinLayout::Wide640;
    if (form.vgaPortrait()) return SkinLayout::VgaPortrait;
    if (form.small()) return SkinLayout::Small;
    if (form.square()) return SkinLayout::Square;
    if (form.landscape()) return SkinLayout::Landscape;
    return SkinLayout::Portrait;
}

// VgaPortrait shares the standard picture with the 240-pixel layouts.
SkinSheet skinSheetOf(SkinLayout layout) {
    return layout == SkinLayout::HighResPortrait || layout == SkinLayout::HighResLandscape
               ? SkinSheet::HighResolution
               : SkinSheet::Standard;
}

// These are the four layouts drawn at twice the standard size.
int skinLayoutScale(SkinLayout layout) {
    switch (layout) {
    case SkinLayout::Wide640:
    case SkinLayout::HighResPortrait:
    case SkinLayout::HighResLandscape:
    case SkinLayout::VgaPortrait:
        return 2;
    default:
        return 1;
    }
}

PixelSize skinLayoutScreen(SkinLayout layout) {
    switch (layout) {
    case SkinLayout::Portrait: return {240, 320};
    case SkinLayout::Square: return {240, 240};
    case SkinLayout::Landscape: return {320, 240};
    case SkinLayout::Small: return {176, 220};
    case SkinLayout::Wide640: return {640, 480};
    case SkinLayout::HighResPortrait: return {480, 800};
    case SkinLayout::HighResLandscape: return {800, 480};
    case SkinLayout::VgaPortrait: return {480, 640};
    }
    // Values outside the enumerators fall back to the portrait screen.
    return {240, 320};
}

// This is the only layout built by doubling; addDoubledLayouts and the geometry builders all
// follow this answer.
std::optional<SkinLayout> skinLayoutDoubledFrom(SkinLayout layout) {
    if (layout == SkinLayout::VgaPortrait) return SkinLayout::Portrait;
    return std::nullopt;
}

const char* skinLayoutName(SkinLayout layout) {
    switch (layout) {
    case SkinLayout::Portrait: return "portrait";
    case SkinLayout::Square: return "square";
    case SkinLayout::Landscape: return "landscape";
    case SkinLayout::Small: return "small";
    case SkinLayout::Wide640: return "wide640";
    case SkinLayout::HighResPortrait: return "highres-portrait";
    case SkinLayout::HighResLandscape: return "highres-landscape";
    case SkinLayout::VgaPortrait: return "vga-portrait";
    }
    return "portrait";
}

const SkinPartTable& skinPartTable(SkinLayout layout) {
    return tables().tables[static_cast<size_t>(index(layout))];
}

bool isSkinPart(int part) { return part >= 0 && part < kSkinPartCount; }

PartRect skinPartRect(SkinLayout layout, int part) {
    if (!isSkinPart(part)) return {};
    return skinPartTable(layout)[static_cast<size_t>(part)];
}

PixelSize skinSheetSize(SkinSheet sheet) { return tables().sheets[static_cast<size_t>(sheet)].size; }

// Returns a copy of the packed drawings, in collection order.
std::vector<SkinSheetItem> skinSheetItems(SkinSheet sheet) {
    return tables().sheets[static_cast<size_t>(sheet)].items;
}

int skinSheetPadding(SkinSheet sheet) { return rules(sheet).padding; }

}  // namespace lexaro::app
