/*
 * Draws one weather condition icon, chosen by index, into a box. drawWeatherIcon saves the
 * painter, maps a 24 x 24 design grid onto the box and then calls the primitives of
 * WeatherPainter; every coordinate below is in grid units. Each primitive sets its own pen, and
 * also the brush wherever it fills, so calls can come in any order. Later calls paint over earlier
 * ones, which is why each case draws its back element first. Indices 0 to 47 each have a picture,
 * and any other index gets the no-data mark.
 */
#include "tools/skinbuild/weather_glyphs.h"

#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "tools/skinbuild/paint_kit.h"

namespace lexaro::skinbuild {

namespace {

// Holds references to the painter and the theme, so it must not outlive either. It is only created
// inside drawWeatherIcon.
class WeatherPainter {
public:
    WeatherPainter(QPainter& p, const SkinTheme& t) : p_(p), t_(t) {}

    // Eight rays at 45 degree steps run from 1.45 r to 1.95 r out from the centre, and the disc is
    // drawn last. For the sunny icon, r = 5.3, so the rays reach from about 1.7 to 22.3 on the
    // grid.
    void sun(QPointF c, double r, const QColor& color) {
        p_.setPen(roundPen(color, r * 0.3));
        for (int i = 0; i < 8; ++i) {
            double a = i * kPi / 4;
            p_.drawLine(QPointF(c.x() + r * 1.45 * std::cos(a), c.y() + r * 1.45 * std::sin(a)),
                        QPointF(c.x() + r * 1.95 * std::cos(a), c.y() + r * 1.95 * std::sin(a)));
        }
        // With no pen the disc gets no outline, so it keeps the exact radius r.
        p_.setPen(Qt::NoPen);
        p_.setBrush(color);
        p_.drawEllipse(c, r, r);
    }
    // Uses the theme's sun colour. The three-argument form lets the hot icon pass its own colour.
    void sun(QPointF c, double r) { sun(c, r, t_.sun); }

    // The crescent is a full disc minus a disc of 0.85 r whose centre is shifted 0.55 r right and
    // 0.35 r up, which leaves the lower left rim.
    void moon(QPointF c, double r) {
        QPainterPath full;
        full.addEllipse(c, r, r);
        QPainterPath bite;
        bite.addEllipse(QPointF(c.x() + r * 0.55, c.y() - r * 0.35), r * 0.85, r * 0.85);
        p_.setPen(Qt::NoPen);
        // These colours are fixed and chosen by the dark flag rather than taken from the palette.
        // star uses the same pair.
        p_.setBrush(t_.dark ? QColor("#f1e3a6") : QColor("#f3c94f"));
        p_.drawPath(full.subtracted(bite));
    }

    // Draws a plus sign of two strokes, each 2 r long and 0.45 r wide.
    void star(QPointF c, double r) {
        p_.setPen(roundPen(t_.dark ? QColor("#f1e3a6") : QColor("#f3c94f"), r * 0.45));
        p_.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
        p_.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
    }

    // A dark cloud fills with cloudLine mixed with cloud at weight 0.25, and its outline is
    // cloudLine mixed toward black.
    void cloud(const QRectF& r, bool darkCloud = false) {
        QPainterPath path = cloudShape(r);
        QColor fill = darkCloud ? mix(t_.cloudLine, t_.cloud, 0.25) : t_.cloud;
        p_.setPen(roundPen(darkCloud ? mix(t_.cloudLine, Qt::black, 0.25) : t_.cloudLine, 1.1));
        p_.setBrush(fill);
        p_.drawPath(path);
    }

    // The teardrop has its point at top and its round end 2 * size below. Its two cubic curves
    // mirror each other about top.x. With size 2.4 at y 15.5, the drop ends at 20.3.
    void drop(QPointF top, double size, const QColor& color) {
        QPainterPath d;
        d.moveTo(top);
        d.cubicTo(top.x() + size * 0.9, top.y() + size * 1.2, top.x() + size * 0.7, top.y() + size * 2,
                  top.x(), top.y() + size * 2);
        d.cubicTo(top.x() - size * 0.7, top.y() + size * 2, top.x() - size * 0.9, top.y() + size * 1.2, top.x(),
                  top.y());
        p_.setPen(Qt::NoPen);
        p_.setBrush(color);
        p_.drawPath(d);
    }
    // Each stroke slants left: its lower end lies 0.35 * length left of the start. A stroke of 5
    // from (7.5, 16.2) ends at (5.75, 21.2).
    void rainLine(QPointF a, double length) {
        p_.setPen(roundPen(t_.rain, 1.6));
        p_.drawLine(a, QPointF(a.x() - length * 0.35, a.y() + length));
    }
    void dot(QPointF c, double r, const QColor& color) {
        p_.setPen(Qt::NoPen);
        p_.setBrush(color);
        p_.drawEllipse(c, r, r);
    }
    // Three strokes through the centre, each 2 r long, at 90, 150 and 210 degrees, make a
    // six-armed flake.
    void flake(QPointF c, double r) {
        p_.setPen(roundPen(t_.snow, 1.2));
        for (int i = 0; i < 3; ++i) {
            double a = i * kPi / 3 + kPi / 2;
            p_.drawLine(QPointF(c.x() - r * std::cos(a), c.y() - r * std::sin(a)),
                        QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a)));
        }
    }
    // A ball outlined in snow mixed with cloudLine at 0.4. Its fill depends on the dark flag.
    void hail(QPointF c, double r) {
        p_.setPen(roundPen(mix(t_.snow, t_.cloudLine, 0.4), 0.8));
        p_.setBrush(t_.dark ? QColor("#e8f2ff") : QColor("#ffffff"));
        p_.drawEllipse(c, r, r);
    }
    // A seven-point zigzag polygon reaching 2 * size down from top and spanning x from -0.45 to
    // +0.6 of size.
    void bolt(QPointF top, double size) {
        QPolygonF b;
        b << QPointF(top.x() + size * 0.3, top.y()) << QPointF(top.x() - size * 0.45, top.y() + size * 1.1)
          << QPointF(top.x() + size * 0.05, top.y() + size * 1.1) << QPointF(top.x() - size * 0.35, top.y() + size * 2)
          << QPointF(top.x() + size * 0.6, top.y() + size * 0.8) << QPointF(top.x() + size * 0.05, top.y() + size * 0.8)
          << QPointF(top.x() + size * 0.45, top.y());
        p_.setPen(roundPen(mix(t_.bolt, Qt::black, 0.2), 0.6));
        p_.setBrush(t_.bolt);
        p_.drawPolygon(b);
    }
    // A straight stroke runs from x1 to x2 - curl, then arcTo turns upward. It starts at -90
    // degrees, which is the bottom of the 2 * curl square, and sweeps 270 degrees
    // counterclockwise. NoBrush is needed because the open path would otherwise be filled.
    void wind(double y, double x1, double x2, double curl, const QColor& color) {
        QPainterPath w;
        w.moveTo(x1, y);
        w.lineTo(x2 - curl, y);
        w.arcTo(QRectF(x2 - 2 * curl, y - 2 * curl, 2 * curl, 2 * curl), -90, 180 + 90);
        p_.setPen(roundPen(color, 1.6));
        p_.setBrush(Qt::NoBrush);
        p_.drawPath(w);
    }
    void fogLines(double top, int count, const QColor& color) {
        p_.setPen(roundPen(color, 1.8));
        for (int i = 0; i < count; ++i) {
            double y = top + i * 3.2;
            double inset = (i % 2) * 3;
            p_.drawLine(QPointF(3 + inset, y), QPointF(21 - (1 - i % 2) * 3, y));
        }
    }
    // Four S-shaped cubic segments, each 4.5 wide, run from x 3 to 21 and swing 2.2 above and
    // below y.
    void wavy(double y, const QColor& color) {
        QPainterPath w;
        w.moveTo(3, y);
        for (int i = 0; i < 4; ++i) w.cubicTo(4.5 + i * 4.5, y - 2.2, 6 + i * 4.5, y + 2.2, 7.5 + i * 4.5, y);
        p_.setPen(roundPen(color, 1.7));
        p_.setBrush(Qt::NoBrush);
        p_.drawPath(w);
    }
    // Two arms start at the centre, half a turn apart. Each has 31 points at 10 degree steps, and
    // its radius grows 0.3 per step, from 1.5 to 10.5. The final dot covers the point where the
    // arms meet.
    void spiral(const QColor& color) {
        QPainterPath s;
        for (int arm = 0; arm < 2; ++arm) {
            s.moveTo(12, 12);
            for (int i = 0; i <= 30; ++i) {
                double a = arm * kPi + i * kPi / 18;
                double r = 1.5 + i * 0.3;
                s.lineTo(12 + r * std::cos(a), 12 + r * std::sin(a));
            }
        }
        p_.setPen(roundPen(color, 2.2));
        p_.setBrush(Qt::NoBrush);
        p_.drawPath(s);
        dot({12, 12}, 2.2, color);
    }
    // Five rows 3.6 apart, from y 4 to 18.4, narrow and drift 0.3 right per row. Row 0 spans 3 to
    // 21 and row 4 spans 12.2 to 14.7.
    void funnel() {
        QColor c = t_.cloudLine;
        p_.setPen(roundPen(c, 1.8));
        const double rows[][2] = {{3, 21}, {5, 19}, {7.5, 17}, {9.5, 15}, {11, 13.5}};
        for (int i = 0; i < 5; ++i) {
            double y = 4 + i * 3.6;
            p_.drawLine(QPointF(rows[i][0] + i * 0.3, y), QPointF(rows[i][1] + i * 0.3, y));
        }
    }
    // The tube is drawn first, then the bulb at (17.5, 18) with an outline over the tube's lower
    // end. Last comes the column with no pen, which fills y 5 to 17 when hot and 11 to 17 when
    // cold, so both end inside the bulb.
    void thermometer(bool hot) {
        QColor level = hot ? QColor("#e53935") : t_.snow;
        p_.setPen(roundPen(t_.cloudLine, 1.3));
        p_.setBrush(t_.dark ? QColor("#3a3e45") : QColor("#ffffff"));
        p_.drawRoundedRect(QRectF(15, 3, 5, 13), 2.5, 2.5);
        p_.setBrush(level);
        p_.drawEllipse(QPointF(17.5, 18), 3.4, 3.4);
        p_.setPen(Qt::NoPen);
        p_.drawRoundedRect(QRectF(16.4, hot ? 5 : 11, 2.2, hot ? 12 : 6), 1.1, 1.1);
    }
    // The question mark's path is moved so that the centre of its bounding box lands on the centre
    // of the circle. This keeps it centred whatever the font metrics.
    void noData() {
        QPen dash = roundPen(t_.cloudLine, 1.5);
        dash.setDashPattern({2, 2});
        p_.setPen(dash);
        p_.setBrush(Qt::NoBrush);
        p_.drawEllipse(QPointF(12, 12), 9, 9);
        QPainterPath q = textPath(QStringLiteral("?"), 12, true);
        p_.setPen(Qt::NoPen);
        p_.setBrush(t_.cloudLine);
        p_.drawPath(q.translated(QPointF(12, 12) - q.boundingRect().center()));
    }

    // Layouts of a precipitation icon: the cloud above, the fall below.
    QRectF upperCloud() const { return {2, 2.5, 20, 12}; }
    // Sits at the lower right, leaving the upper left free for a sun or moon.
    QRectF cornerCloud() const { return {6, 8, 17, 11}; }

private:
    QPainter& p_;
    const SkinTheme& t_;
};

}  // namespace

void drawWeatherIcon(QPainter& p, int index, const QRectF& box, const SkinTheme& t) {
    // save and restore bracket the transform and the render hint. Every case ends with break, so
    // restore always runs.
    p.save();
    p.translate(box.topLeft());
    // The x and y scales are separate, so a box that is not square stretches the icon.
    p.scale(box.width() / 24.0, box.height() / 24.0);
    p.setRenderHint(QPainter::Antialiasing, true);
    WeatherPainter w(p, t);
    // A paler ice colour used for sleet dots, freezing drizzle and freezing rain.
    const QColor ice = mix(t.snow, QColor("#ffffff"), 0.3);
    // Draws strokes 4.5 apart starting at x 7.5, with every other one 1.2 lower. A count of 3 puts
    // them at 7.5, 12 and 16.5.
    auto rainBelow = [&](int count) {
        for (int i = 0; i < count; ++i) w.rainLine({7.5 + i * 4.5, 16.2 + (i % 2) * 1.2}, 5);
    };
    // Spreads the flakes evenly over x 6.5 to 17.5: two give 6.5 and 17.5, and three give 6.5, 12
    // and 17.5. std::max keeps a count of 1 from dividing by zero, which places that single flake
    // at 6.5.
    auto flakesBelow = [&](int count) {
        for (int i = 0; i < count; ++i) w.flake({6.5 + i * (11.0 / std::max(1, count - 1)), 18.3 + (i % 2) * 1.6}, 2.4);
    };

    switch (index) {
    case 0:  // tornado
        w.funnel();
        break;
    case 1:  // tropical storm
        w.spiral(t.cloudLine);
        break;
    case 2:  // hurricane
        w.spiral(QColor("#e0533d"));
        break;
    case 3:  // severe thunderstorms
        w.cloud(w.upperCloud(), true);
        w.bolt({8, 12.5}, 5);
        w.bolt({15, 12.5}, 5);
        break;
    case 4:  // thunderstorms
    case 45: // thundershowers
        w.cloud(w.upperCloud(), true);
        w.bolt({12, 12.5}, 5.2);
        // Index 45 shares the thunderstorm drawing and adds two rain strokes on the sides.
        if (index == 45) {
            w.rainLine({7, 16.5}, 4.5);
            w.rainLine({19, 16.5}, 4.5);
        }
        break;
    case 5:  // rain and snow
        w.cloud(w.upperCloud());
        w.rainLine({8, 16}, 5);
        w.flake({16, 19}, 2.6);
        break;
    case 6:  // rain and sleet
        w.cloud(w.upperCloud());
        w.rainLine({8, 16}, 5);
        w.dot({15, 18}, 1.3, ice);
        w.rainLine({19, 16}, 4);
        break;
    case 7:  // snow and sleet
        w.cloud(w.upperCloud());
        w.flake({8, 19}, 2.6);
        w.dot({15, 17.5}, 1.3, ice);
        w.dot({18, 20.5}, 1.3, ice);
        break;
    case 8:  // freezing drizzle
        w.cloud(w.upperCloud());
        for (int i = 0; i < 3; ++i) w.dot({7.5 + i * 4.5, 17.5 + (i % 2) * 2}, 1.1, ice);
        w.flake({19, 20}, 2);
        break;
    case 9:  // drizzle
        w.cloud(w.upperCloud());
        for (int i = 0; i < 4; ++i) w.dot({6.5 + i * 3.8, 17.5 + (i % 2) * 2.2}, 1.1, t.rain);
        break;
    case 10:  // freezing rain
        w.cloud(w.upperCloud());
        w.drop({8, 15.5}, 2.4, ice);
        w.drop({15, 15.5}, 2.4, ice);
        // The ground line is drawn with the painter directly, using a pen set here.
        p.setPen(roundPen(ice, 1.4));
        p.drawLine(QPointF(5, 22), QPointF(19, 22));
        break;
    case 11:  // showers
    // Index 12 draws the same icon as 11.
    case 12:
        w.cloud(w.upperCloud());
        rainBelow(3);
        break;
    case 13:  // snow flurries
        w.cloud(w.upperCloud());
        w.flake({12, 19}, 2.8);
        break;
    case 14:  // light snow showers
        w.cloud(w.upperCloud());
        flakesBelow(2);
        break;
    case 15:  // blowing snow
        w.flake({7, 7}, 3);
        w.flake({15, 5}, 2.4);
        w.wind(13, 3, 19, 2.5, t.cloudLine);
        w.wind(18, 5, 15, 2, t.cloudLine);
        break;
    case 16:  // snow
    case 46:  // snow showers
        w.cloud(w.upperCloud());
        flakesBelow(3);
        break;
    case 17:  // hail
        w.cloud(w.upperCloud());
        w.hail({8, 18}, 1.7);
        w.hail({13, 20.5}, 1.7);
        w.hail({17.5, 17.5}, 1.7);
        break;
    case 18:  // sleet
        w.cloud(w.upperCloud());
        for (int i = 0; i < 3; ++i) {
            w.dot({8 + i * 4.5, 17.5 + (i % 2) * 2.5}, 1.3, ice);
        }
        break;
    case 19: {  // dust
        QColor dust("#c7a46b");
        // The nine dots are scattered by fixed modular steps over x 5 to 19 and y 6 to 17, so the
        // pattern is the same on every draw.
        for (int i = 0; i < 9; ++i) w.dot(QPointF(5.0 + (i * 37 % 15), 6.0 + (i * 23 % 12)), 1.1, dust);
        w.wind(18, 3, 19, 2.5, dust);
        break;
    }
    case 20:  // fog
        w.fogLines(6, 5, t.cloudLine);
        break;
    case 21:  // haze
        w.sun({12, 8}, 3.6);
        w.fogLines(15, 3, t.cloudLine);
        break;
    case 22:  // smoke
        w.wavy(8, t.cloudLine);
        w.wavy(13, mix(t.cloudLine, t.cloud, 0.3));
        w.wavy(18, t.cloudLine);
        break;
    case 23:  // blustery
        w.cloud({9, 3, 13, 8.5});
        w.wind(14, 2, 18, 2.5, t.cloudLine);
        w.wind(19, 4, 14, 2, t.cloudLine);
        break;
    case 24:  // windy
        w.wind(7, 2, 17, 2.8, t.cloudLine);
        w.wind(12.5, 4, 20, 2.5, t.cloudLine);
        w.wind(18, 2, 14, 2.2, t.cloudLine);
        break;
    case 25:  // cold
        w.flake({8, 12}, 5.5);
        w.thermometer(false);
        break;
    case 26:  // cloudy
        // The darker back cloud is drawn first so that the lighter front cloud overlaps it.
        w.cloud({1, 3, 15, 9.5}, true);
        w.cloud({5, 9, 18, 12});
        break;
    case 27:  // mostly cloudy (night)
        w.moon({8, 8}, 5);
        w.cloud({3.5, 8, 19.5, 12.5});
        break;
    case 28:  // mostly cloudy (day)
        w.sun({8, 8}, 3.8);
        w.cloud({3.5, 8, 19.5, 12.5});
        break;
    case 29:  // partly cloudy (night)
        w.moon({10, 9}, 6.5);
        w.cloud(w.cornerCloud());
        break;
    case 30:  // partly cloudy (day)
    // Index 44 draws the same icon as 30.
    case 44:
        w.sun({9.5, 9.5}, 4.3);
        w.cloud(w.cornerCloud());
        break;
    case 31:  // clear (night)
        w.moon({12, 12}, 8);
        break;
    case 32:  // sunny
        w.sun({12, 12}, 5.3);
        break;
    case 33:  // fair (night)
        w.moon({11, 13}, 7);
        w.star({19, 5}, 2.2);
        w.star({20.5, 12}, 1.4);
        break;
    case 34:  // fair (day)
        w.sun({11, 11}, 5);
        // A small cloud at the sun's lower right, drawn after the sun so it covers part of it.
        w.cloud({11, 15, 12, 7});
        break;
    case 35:  // rain and hail
        w.cloud(w.upperCloud());
        w.rainLine({8, 16}, 5);
        w.hail({15, 18}, 1.6);
        w.rainLine({19.5, 16}, 4);
        break;
    case 36:  // hot
        w.sun({9, 10}, 5, QColor("#f57c00"));
        w.thermometer(true);
        break;
    case 37:  // isolated thunderstorms
    case 47:  // isolated thundershowers
        w.sun({8, 6.5}, 3.2);
        w.cloud({5, 5.5, 17, 10});
        w.bolt({12.5, 14}, 4.2);
        // Index 47 adds one rain stroke to the isolated thunderstorm icon.
        if (index == 47) w.rainLine({19, 15.5}, 4);
        break;
    case 38:  // scattered thunderstorms
    // Index 39 draws the same icon as 38.
    case 39:
        w.sun({8, 6.5}, 3.2);
        w.cloud({5, 5.5, 17, 10}, true);
        w.bolt({10.5, 14}, 4.2);
        w.bolt({17, 14}, 4.2);
        break;
    case 40:  // scattered showers
        w.sun({8, 6.5}, 3.2);
        w.cloud({5, 5.5, 17, 10});
        w.rainLine({11, 16.5}, 4.5);
        w.rainLine({16.5, 17}, 4.5);
        break;
    case 41:  // heavy snow
    // Index 43 draws the same icon as 41.
    case 43:
        w.cloud({2, 1.5, 20, 11}, true);
        // Five flakes 3.8 apart, from x 4.5 to 19.7, alternate between y 16.5 and 20.1.
        for (int i = 0; i < 5; ++i) w.flake({4.5 + i * 3.8, 16.5 + (i % 2) * 3.6}, 2.1);
        break;
    case 42:  // scattered snow showers
        w.sun({8, 6.5}, 3.2);
        w.cloud({5, 5.5, 17, 10});
        w.flake({11, 19}, 2.4);
        w.flake({17.5, 18}, 2.4);
        break;
    // Covers every index outside 0 to 47, negatives included.
    default:
        w.noData();
        break;
    }
    p.restore();
}

}  // namespace lexaro::skinbuild
