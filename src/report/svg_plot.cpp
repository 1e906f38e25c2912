/*
 * Draws the sweep as a self-contained SVG picture of K and M against elevation. FrameOf first
 * scans the rows, the target and the tap rows, and settles the axes and the scales; the Write
 * functions then turn values into pixels through that one Frame and append their elements to a
 * shared SvgText. Where Lp and Ls are known, a single curve serves both value axes; otherwise M is
 * drawn alone. SVG paints in document order, so the order of the calls in WritePlotSvg decides
 * what lies on top.
 */
#include "report/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "inductance/primary_shape.h"
#include "report/shortest_decimal.h"
#include "report/svg_parts.h"
#include "report/target_records.h"

namespace tavro::report {
namespace {

// The frame of the plot area, in pixels of the 800 x 500 picture.
constexpr double kWidth = 800;
constexpr double kHeight = 500;
// The plot area is 620 by 336 pixels; the margins around it hold the heading, the legend, the tick
// labels and the axis titles. SVG's y grows downwards, so the top is the smaller number.
constexpr double kLeft = 90;
constexpr double kRight = 710;
constexpr double kTop = 84;
constexpr double kBottom = 420;

constexpr const char* kKColour = "#1f4e9c";
constexpr const char* kMColour = "#b03a2e";
constexpr const char* kTargetColour = "#1e7b34";
constexpr const char* kTapColour = "#c77c0e";

std::string Number(float x) { return ShortestDecimal(x); }

// The title's two lines: the primary's shape, then both coils' main
// dimensions as entered.
std::string Heading(const CoilInputs& c) {
    const inductance::PrimaryShape* shape = inductance::FindPrimaryShape(c.coilType);
    // A coil type without a shape still gets a heading, only without the shape's name.
    if (shape == nullptr) return "K and M against elevation";
    return "K and M against elevation: " + std::string(shape->plotName);
}

// The shape's flags decide which dimensions appear. With both band and climbs set, the line reads
// like "Primary 10 to 20 in diameter, 3 in high, 5 turns; secondary 4 in diameter, 20 in high,
// 1000 turns".
std::string Dimensions(const CoilInputs& c) {
    const inductance::PrimaryShape& shape = inductance::PrimaryShapeOf(c.coilType);
    std::string primary = "Primary " + Number(c.enteredInnerDiameter);
    if (shape.band) primary += " to " + Number(c.enteredOuterDiameter);
    primary += " in diameter";
    if (shape.climbs) primary += ", " + Number(c.enteredHeight) + " in high";
    primary += ", " + Number(c.primaryTurns) + " turns";
    return primary + "; secondary " + Number(c.secondaryDiameter) + " in diameter, " +
           Number(c.secondaryHeight) + " in high, " + Number(c.secondaryTurns) + " turns";
}

// A fixed number of decimals, as the console shows the value. A value too
// large for that (2^53 units of its last decimal or more, where its type holds
// no such decimal anyway) is written in its shortest form, and one that is
// not finite as "undefined".
template <typename Real>
std::string Fixed(Real x, int decimals) {
    if (!std::isfinite(x)) return "undefined";
    const double scale = std::pow(10.0, decimals);
    // This bound also keeps llround's argument within the range of long long.
    if (!(std::fabs(x * scale) < 0x1p53)) return ShortestDecimal(x);
    // 1.5 with 3 decimals becomes 1500 and then "1.500", the zeros kept. A small negative such as
    // -0.0001 rounds to the integer 0 and so prints "0.000", without a minus sign.
    return ScaledInteger(std::llround(x * scale), -decimals, true);
}

// Collects the picture as text. Coordinates go through Px, so they need no care about locale or
// non-finite values. Label escapes its text, but attributes, and whatever is passed to Raw, go in
// as they stand: the caller must escape them where needed.
class SvgText {
public:
    void Line(double x1, double y1, double x2, double y2, std::string_view attributes) {
        text_ += "<line x1=\"" + Px(x1) + "\" y1=\"" + Px(y1) + "\" x2=\"" + Px(x2) + "\" y2=\"" +
                 Px(y2) + "\" " + std::string(attributes) + "/>\n";
    }
    void Label(double x, double y, std::string_view anchor, std::string_view attributes,
               std::string_view text) {
        text_ += "<text x=\"" + Px(x) + "\" y=\"" + Px(y) + "\" text-anchor=\"" +
                 std::string(anchor) + "\"" + (attributes.empty() ? "" : " ") +
                 std::string(attributes) + ">" + Escaped(text) + "</text>\n";
    }
    void Raw(std::string_view text) { text_ += text; }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// One series' line, broken where a value is undefined.
void Polylines(SvgText& svg, const std::vector<std::pair<double, double>>& points,
               const std::vector<bool>& defined, std::string_view attributes) {
    std::string run;
    int count = 0;
    // Ends the current run. A run of one point draws no line, as a polyline needs two; the
    // caller's marker still shows that point. With defined = 1, 1, 0, 1, one line joins the first
    // two points and the last stands alone.
    auto flush = [&] {
        if (count > 1) {
            svg.Raw("<polyline points=\"" + run + "\" fill=\"none\" " + std::string(attributes) +
                    "/>\n");
        }
        run.clear();
        count = 0;
    };
    for (size_t i = 0; i < points.size(); ++i) {
        if (!defined[i]) {
            flush();
            continue;
        }
        if (count > 0) run += ' ';
        run += Px(points[i].first) + "," + Px(points[i].second);
        ++count;
    }
    // The last run has no gap after it to end it.
    flush();
}

// The plot's axes and scales: the elevation along the bottom, K on the
// left, M on the right.
struct Frame {
    // K = M / sqrt(Lp Ls): with both known, one curve serves both axes, the
    // M axis being the K axis times sqrt(Lp Ls). Without them (K undefined),
    // M alone is drawn on its own scale.
    bool tied;
    // K at the tap shares the K axis; its M does not follow the right axis.
    bool tapCurve;
    Axis eAxis, kAxis, mAxis;
    // Both value scales run from kBottom to kTop, so larger values lie higher. When tied, yM spans
    // the K axis's ends times sqrt(Lp Ls), not the rounded ends of mAxis.
    Scale x, yK, yM;
};

// Skipping non-finite values matters: one infinity would stretch the axis without limit.
void Widen(double& low, double& high, double value) {
    if (!std::isfinite(value)) return;
    low = std::min(low, value);
    high = std::max(high, value);
}

// The ranges of the finite values, with 0 on both value axes and the target
// K on the left one.
Frame FrameOf(const RunResults& results, const TargetSearch* target,
              const std::vector<CouplingRow>* tapRows) {
    // The product is formed in double. Without a first pass the factor is NAN, and a negative
    // product gives NaN too; the test below then leaves the axes untied, as it does for a factor
    // of 0.
    const double mPerK =
        results.firstPass ? std::sqrt(double{results.firstPass->Lp} * results.firstPass->Ls) : NAN;
    const bool tied = std::isfinite(mPerK) && mPerK > 0;
    const bool tapCurve = tied && tapRows != nullptr && !tapRows->empty();
    // The elevation range starts inside out, so the first finite value sets both ends. The K and M
    // ranges start at 0, which keeps 0 on their axes.
    double eLow = INFINITY, eHigh = -INFINITY, kLow = 0, kHigh = 0, mLow = 0, mHigh = 0;
    for (const CouplingRow& row : results.rows) {
        Widen(eLow, eHigh, row.positionInches);
        Widen(kLow, kHigh, row.K);
        Widen(mLow, mHigh, row.M);
    }
    if (tapCurve) {
        for (const CouplingRow& row : *tapRows) Widen(kLow, kHigh, row.K);
    }
    // No finite elevation was met, and the range is still inside out. Set to 0, it is widened by
    // RoundAxis to -1 to 1 with ticks every 0.5, so the scale never divides by zero.
    if (!(eLow <= eHigh)) eLow = eHigh = 0;
    if (target != nullptr) Widen(kLow, kHigh, target->targetK);
    const Axis eAxis = RoundAxis(eLow, eHigh, 1);
    // A largest K of 0.17 gives a rough step of 0.024, rounded up to 0.05, and an axis from 0 to
    // 0.2.
    const Axis kAxis = RoundAxis(kLow, kHigh, 0.1);
    // With Lp = 40.5 and Ls = 20000 the factor is 900, and a K axis up to 0.2 makes M end at 180.
    // RoundAxis would carry the M ticks on to 200, so the scale keeps the exact 180 and WriteAxes
    // drops the tick beyond it. Stretching the scale to 200 would put the shared curve at wrong M
    // values.
    const double mAxisLow = tied ? kAxis.Low() * mPerK : 0;
    const double mAxisHigh = tied ? kAxis.High() * mPerK : 0;
    const Axis mAxis = tied ? RoundAxis(mAxisLow, mAxisHigh, 1) : RoundAxis(mLow, mHigh, 1);
    return Frame{tied,
                 tapCurve,
                 eAxis,
                 kAxis,
                 mAxis,
                 Scale{eAxis.Low(), eAxis.High(), kLeft, kRight},
                 Scale{kAxis.Low(), kAxis.High(), kBottom, kTop},
                 tied ? Scale{mAxisLow, mAxisHigh, kBottom, kTop}
                      : Scale{mAxis.Low(), mAxis.High(), kBottom, kTop}};
}

const std::string kKStroke = std::string("stroke=\"") + kKColour + "\" stroke-width=\"2\"";
const std::string kTapStroke =
    std::string("stroke=\"") + kTapColour + "\" stroke-width=\"2\" stroke-dasharray=\"8,3\"";
const std::string kMStroke =
    std::string("stroke=\"") + kMColour + "\" stroke-width=\"2\" stroke-dasharray=\"6,4\"";

// The document's start, its title and description, the background and the
// heading's two lines.
void WriteHeading(SvgText& svg, const CoilInputs& entered) {
    const std::string heading = Heading(entered);
    const std::string dimensions = Dimensions(entered);
    svg.Raw(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"800\" height=\"500\" "
        "viewBox=\"0 0 800 500\" font-family=\"DejaVu Sans, Arial, sans-serif\" "
        "font-size=\"13\">\n");
    // Raw does not escape, so both texts are escaped here; the labels below take them unescaped,
    // since Label does it.
    svg.Raw("<title>" + Escaped(heading) + "</title>\n<desc>" + Escaped(dimensions) + "</desc>\n");
    svg.Raw("<rect x=\"0\" y=\"0\" width=\"" + Px(kWidth) + "\" height=\"" + Px(kHeight) +
            "\" fill=\"#ffffff\"/>\n");
    svg.Label(kWidth / 2, 24, "middle", "font-size=\"17\" font-weight=\"bold\"", heading);
    svg.Label(kWidth / 2, 44, "middle", "", dimensions);
}

// The legend, centred above the plot area.
void WriteLegend(SvgText& svg, const Frame& frame, bool noRows) {
    svg.Raw("<g class=\"legend\">\n");
    // Only the main curve's entry is left out here; the group itself is still written, and the
    // tap's entry has its own condition.
    if (noRows) {
        // Nothing to tell apart.
    } else if (frame.tied) {
        svg.Line(215, 64, 245, 64, kKStroke);
        svg.Raw("<circle cx=\"230\" cy=\"64\" r=\"3.5\" fill=\"" + std::string(kKColour) +
                "\"/>\n");
        svg.Label(251, 68, "start", "",
                  "K (left axis) and M (right axis): one curve, as K = M / \xE2\x88\x9A(Lp Ls)");
    } else {
        svg.Line(300, 64, 330, 64, kMStroke);
        svg.Raw("<rect x=\"312\" y=\"61\" width=\"6\" height=\"6\" fill=\"" +
                std::string(kMColour) + "\"/>\n");
        svg.Label(336, 68, "start", "", "M (right axis); K is undefined");
    }
    if (frame.tapCurve) {
        svg.Line(215, 78, 245, 78, kTapStroke);
        svg.Label(251, 82, "start", "", "K at the primary's tap (left axis only)");
    }
    svg.Raw("</g>\n");
}

// The grid at the elevation and K ticks, and the plot area's border.
void WriteGrid(SvgText& svg, const Frame& frame) {
    svg.Raw("<g class=\"grid\" stroke=\"#d9d9d9\" stroke-width=\"1\">\n");
    // Each position is worked out from the whole number k rather than by adding steps, so rounding
    // errors do not build up and the last line is not missed.
    for (long long k = frame.eAxis.first; k <= frame.eAxis.last; ++k) {
        const double px = frame.x(static_cast<double>(k) * frame.eAxis.Step());
        svg.Line(px, kTop, px, kBottom, "");
    }
    for (long long k = frame.kAxis.first; k <= frame.kAxis.last; ++k) {
        const double py = frame.yK(static_cast<double>(k) * frame.kAxis.Step());
        svg.Line(kLeft, py, kRight, py, "");
    }
    svg.Raw("</g>\n");
    svg.Raw("<rect x=\"" + Px(kLeft) + "\" y=\"" + Px(kTop) + "\" width=\"" + Px(kRight - kLeft) +
            "\" height=\"" + Px(kBottom - kTop) +
            "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n");
}

// The three axes' ticks, labels and titles.
void WriteAxes(SvgText& svg, const Frame& frame) {
    svg.Raw("<g class=\"elevation-axis\">\n");
    for (long long k = frame.eAxis.first; k <= frame.eAxis.last; ++k) {
        const double px = frame.x(static_cast<double>(k) * frame.eAxis.Step());
        svg.Line(px, kBottom, px, kBottom + 5, "stroke=\"#000000\"");
        svg.Label(px, kBottom + 20, "middle", "", frame.eAxis.Label(k));
    }
    svg.Label((kLeft + kRight) / 2, kBottom + 45, "middle", "font-size=\"14\"",
              "Elevation of the secondary's bottom wire above the primary's (in)");
    svg.Raw("</g>\n<g class=\"k-axis\">\n");
    for (long long k = frame.kAxis.first; k <= frame.kAxis.last; ++k) {
        const double py = frame.yK(static_cast<double>(k) * frame.kAxis.Step());
        svg.Line(kLeft - 5, py, kLeft, py, "stroke=\"#000000\"");
        svg.Label(kLeft - 8, py + 4.5, "end", "", frame.kAxis.Label(k));
    }
    // The text is placed at the origin, then turned and moved by the transform, so that it turns
    // about its own middle.
    svg.Raw("<text x=\"0\" y=\"0\" text-anchor=\"middle\" font-size=\"14\" fill=\"" +
            std::string(kKColour) + "\" transform=\"translate(24," + Px((kTop + kBottom) / 2) +
            ") rotate(-90)\">Coefficient of coupling K (no unit)</text>\n");
    svg.Raw("</g>\n<g class=\"m-axis\">\n");
    // Tied to the K axis, the M axis shows the round values within its span.
    const Axis& mAxis = frame.mAxis;
    // A tick meant to lie exactly on the end of the scale can miss it by a rounding error; the
    // slack, a billionth of the axis, keeps it.
    const double slack = (mAxis.High() - mAxis.Low()) * 1e-9;
    for (long long k = mAxis.first; k <= mAxis.last; ++k) {
        const double m = static_cast<double>(k) * mAxis.Step();
        if (m < frame.yM.low - slack || m > frame.yM.high + slack) continue;
        const double py = frame.yM(m);
        svg.Line(kRight, py, kRight + 5, py, "stroke=\"#000000\"");
        svg.Label(kRight + 8, py + 4.5, "start", "class=\"m-tick\"", mAxis.Label(k));
    }
    // The title takes the K colour when one curve serves both axes. The escape \xB5 ends at the H
    // because H is not a hexadecimal digit; a letter from A to F there would be read as part of
    // it.
    svg.Raw("<text x=\"0\" y=\"0\" text-anchor=\"middle\" font-size=\"14\" fill=\"" +
            std::string(frame.tied ? kKColour : kMColour) + "\" transform=\"translate(778," +
            Px((kTop + kBottom) / 2) + ") rotate(90)\">Mutual inductance M (\xC2\xB5H)</text>\n");
    svg.Raw("</g>\n");
}

// The target line and the elevations found for it, under the data.
void WriteTarget(SvgText& svg, const Frame& frame, const TargetSearch& target) {
    // The target lies on the K axis because FrameOf widened that range by targetK.
    const double py = frame.yK(target.targetK);
    const std::string fill = std::string("fill=\"") + kTargetColour + "\"";
    svg.Raw("<g class=\"target\">\n");
    svg.Line(kLeft, py, kRight, py,
             std::string("stroke=\"") + kTargetColour +
                 "\" stroke-width=\"1.5\" stroke-dasharray=\"2,3\"");
    // Above its line, or below it where the line runs along the top.
    const double labelY = py - 5 < kTop + 14 ? py + 15 : py - 5;
    svg.Label(kRight - 4, labelY, "end", fill, "target K = " + TargetKText(target.targetK));
    for (const CouplingRow& found : target.crossings) {
        const double px = frame.x(found.positionInches);
        const std::string where = Fixed(found.positionInches, 3) + " in";
        svg.Line(px, py, px, kBottom,
                 std::string("stroke=\"") + kTargetColour + "\" stroke-dasharray=\"2,3\"");
        // A diamond 6 pixels each way about the crossing: at 100,200 it runs through 100,194,
        // 106,200, 100,206 and 94,200. It is placed at the target K itself, not at the K of the
        // row found.
        svg.Raw("<path class=\"crossing\" d=\"M" + Px(px) + "," + Px(py - 6) + " L" + Px(px + 6) +
                "," + Px(py) + " L" + Px(px) + "," + Px(py + 6) + " L" + Px(px - 6) + "," + Px(py) +
                " Z\" " + fill + "><title>" + where + "</title></path>\n");
        svg.Label(px + 4, kBottom - 6, "start", fill, where);
    }
    svg.Raw("</g>\n");
}

// The sweep's curve and its points, each with its figures as a tooltip: K
// on the K axis when tied, else M on its own.
void WriteSeries(SvgText& svg, const Frame& frame, const std::vector<CouplingRow>& rows) {
    std::vector<std::pair<double, double>> points;
    // Both lists keep one entry per row, undefined rows included, so that index i means the same
    // row in points, defined and rows.
    std::vector<bool> defined;
    for (const CouplingRow& row : rows) {
        const bool placed = std::isfinite(row.positionInches);
        if (frame.tied) {
            points.emplace_back(frame.x(row.positionInches), frame.yK(row.K));
            defined.push_back(placed && std::isfinite(row.K));
        } else {
            points.emplace_back(frame.x(row.positionInches), frame.yM(row.M));
            defined.push_back(placed && std::isfinite(row.M));
        }
    }
    svg.Raw(frame.tied ? "<g class=\"k-series\">\n" : "<g class=\"m-series\">\n");
    Polylines(svg, points, defined, frame.tied ? kKStroke : kMStroke);
    // Markers come after the line so that they cover it and receive the pointer for their
    // tooltips.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!defined[i]) continue;
        // K may be undefined here, since an untied plot needs only M to be finite.
        const std::string tip = Fixed(rows[i].positionInches, 3) + " in: K = " +
                                (std::isfinite(rows[i].K) ? Fixed(rows[i].K, 4) : "undefined") +
                                ", M = " + Fixed(rows[i].M, 3) + " \xC2\xB5H";
        if (frame.tied) {
            svg.Raw("<circle class=\"k-point\" cx=\"" + Px(points[i].first) + "\" cy=\"" +
                    Px(points[i].second) + "\" r=\"3.5\" fill=\"" + kKColour + "\"><title>" + tip +
                    "</title></circle>\n");
        } else {
            // A rect is placed by its corner, so 3 is taken off each coordinate to centre the
            // square on its point.
            svg.Raw("<rect class=\"m-point\" x=\"" + Px(points[i].first - 3) + "\" y=\"" +
                    Px(points[i].second - 3) + "\" width=\"6\" height=\"6\" fill=\"" + kMColour +
                    "\"><title>" + tip + "</title></rect>\n");
        }
    }
    svg.Raw("</g>\n");
}

// K at the primary's tap, a second curve on the K axis.
void WriteTapSeries(SvgText& svg, const Frame& frame, const std::vector<CouplingRow>& tapRows) {
    std::vector<std::pair<double, double>> points;
    std::vector<bool> defined;
    for (const CouplingRow& row : tapRows) {
        points.emplace_back(frame.x(row.positionInches), frame.yK(row.K));
        defined.push_back(std::isfinite(row.positionInches) && std::isfinite(row.K));
    }
    svg.Raw("<g class=\"tap-series\">\n");
    Polylines(svg, points, defined, kTapStroke);
    for (size_t i = 0; i < tapRows.size(); ++i) {
        if (!defined[i]) continue;
        const CouplingRow& row = tapRows[i];
        // The tooltip gives M as a figure, because the height of this curve cannot be read on the
        // right axis.
        svg.Raw("<circle class=\"tap-point\" cx=\"" + Px(points[i].first) + "\" cy=\"" +
                Px(points[i].second) + "\" r=\"3\" fill=\"" + kTapColour + "\"><title>" +
                Fixed(row.positionInches, 3) + " in: K at the tap = " + Fixed(row.K, 4) +
                ", M = " + Fixed(row.M, 3) + " \xC2\xB5H</title></circle>\n");
    }
    svg.Raw("</g>\n");
}

}  // namespace

void WritePlotSvg(std::ostream& out, const CoilInputs& entered, const RunResults& results,
                  const TargetSearch* target, const std::vector<CouplingRow>* tapRows) {
    const Frame frame = FrameOf(results, target, tapRows);
    SvgText svg;
    WriteHeading(svg, entered);
    WriteLegend(svg, frame, results.rows.empty());
    WriteGrid(svg, frame);
    WriteAxes(svg, frame);
    // The target goes in after the grid and before the curves, so its line lies over the one and
    // under the others.
    if (target != nullptr) WriteTarget(svg, frame, *target);
    WriteSeries(svg, frame, results.rows);
    // tapCurve is set only when tapRows is there and not empty, so it may be dereferenced.
    if (frame.tapCurve) WriteTapSeries(svg, frame, *tapRows);
    if (results.rows.empty()) {
        svg.Label((kLeft + kRight) / 2, (kTop + kBottom) / 2, "middle", "font-size=\"15\"",
                  "No elevation was swept");
    }
    svg.Raw("</svg>\n");
    // The picture is built whole in memory and reaches the stream in one write.
    out << svg.Text();
}

}  // namespace tavro::report
