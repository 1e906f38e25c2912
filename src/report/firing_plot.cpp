/*
 * Draws the firing as a column of SVG panels, one curve in each. WriteFiringSvg first collects
 * Panel records that point into the results' vectors, because the picture's height in the opening
 * tag depends on how many there are, and then has WritePanel draw them from top to bottom.
 * WritePanel cuts the curve to its time window, chooses both axes from what is left and maps
 * readings to pixels through two Scale objects. Elements are written back to front, since SVG
 * paints later ones over earlier ones: grid, frame, marks, waveform, envelopes.
 */
#include "report/firing_plot.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "report/block_text.h"
#include "report/shortest_decimal.h"
#include "report/svg_parts.h"

namespace tavro::report {
namespace {

constexpr double kWidth = 800;
constexpr double kLeft = 90;
constexpr double kRight = 760;
constexpr double kHeader = 64;        // the title's lines
constexpr double kPanelHeight = 210;  // a panel with its time axis
// The 50 px that a panel has beyond its frame hold the tick labels (baseline 18 below the frame),
// the time caption (36 below) and the next panel's title, whose baseline is 8 above its own frame
// and so 42 below this one.
constexpr double kPlotHeight = 160;   // the panel's frame

constexpr const char* kPrimaryColour = "#1f4e9c";
constexpr const char* kSecondaryColour = "#b03a2e";
constexpr const char* kEnvelopeColour = "#c77c0e";
constexpr const char* kNotchColour = "#1e7b34";

// What WritePanel needs for one curve. The record owns its strings but only borrows the samples,
// so the FiringResults must outlive it.
struct Panel {
    std::string quantity;  // the data-quantity mark
    std::string title;
    // y needs at least as many entries as the part of t that is shown, because both are cut to the
    // same count.
    const std::vector<double>* t;
    const std::vector<double>* y;
    const char* colour;
    // An empty optional draws no line; the drive's panels leave both empty.
    std::optional<double> notch;
    std::optional<double> quench;
    double until;  // the last instant drawn, microseconds
};

// The bang's panels show its transfer and the first of what follows: eight
// notch times (four beats), or the whole bang when that is shorter.
double BangWindow(const FiringBang& b) {
    // With the notch at 20 us a bang that ends at 300 is shown up to 160, and one that ends at 100
    // is shown whole. A notch that is not finite gives no window, so the whole bang is shown.
    return std::isfinite(b.notchMicroseconds) ? std::min(b.endMicroseconds, 8 * b.notchMicroseconds)
                                              : b.endMicroseconds;
}

// Builds a polyline's points attribute from the samples listed in `which`, in that order, as "x,y"
// pairs with one blank between them. Each index must be valid for both t and y. The same function
// serves the full curve and its envelopes.
std::string Points(const std::vector<double>& t, const std::vector<double>& y,
                   const std::vector<size_t>& which, const Scale& x, const Scale& v) {
    std::string points;
    for (const size_t j : which) {
        if (!points.empty()) points += ' ';
        points += Px(x(t[j])) + "," + Px(v(y[j]));
    }
    return points;
}

// The curve's peaks above (local maxima that are positive) or below.
std::vector<size_t> Peaks(const std::vector<double>& y, bool above) {
    std::vector<size_t> peaks;
    // The first and last samples are never peaks, as they lack a neighbour. Writing j + 1 < size()
    // instead of j < size() - 1 keeps an empty vector from wrapping the unsigned size.
    for (size_t j = 1; j + 1 < y.size(); ++j) {
        const double sign = above ? 1 : -1;
        const double here = sign * y[j];
        // Flipping the sign lets one test find crests and troughs. Asking for >= on the left but >
        // on the right counts a flat crest once, at its last sample: in 0, 2, 2, 1 index 1 fails
        // against its right neighbour and index 2 passes. Comparisons with NaN are false, so a NaN
        // sample or neighbour gives no peak.
        if (here > 0 && here >= sign * y[j - 1] && here > sign * y[j + 1]) peaks.push_back(j);
    }
    return peaks;
}

// `top` is the y of the frame's upper edge, not of the title above it. The count of shown samples
// stops at the first time past p.until, so t must be in ascending order.
void WritePanel(std::ostream& out, const Panel& p, double top) {
    // The points up to the window's end.
    size_t shown = 0;
    while (shown < p.t->size() && (*p.t)[shown] <= p.until) ++shown;
    const std::vector<double> t(p.t->begin(), p.t->begin() + static_cast<std::ptrdiff_t>(shown));
    const std::vector<double> y(p.y->begin(), p.y->begin() + static_cast<std::ptrdiff_t>(shown));
    // Both limits start at 0, which keeps zero within the range handed to the axis: readings from
    // 3 to 8 give 0 to 8. Values that are not finite are passed over, since a single infinity
    // would ruin the scale.
    double low = 0;
    double high = 0;
    for (const double v : y) {
        if (!std::isfinite(v)) continue;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // Without samples the time axis is built for 0 to 1 us, so its range is not empty.
    const double last = t.empty() ? 1 : t.back();
    const Axis ta = RoundAxis(0, last, 1);
    const Axis va = RoundAxis(low, high, 1);
    const double bottom = top + kPlotHeight;
    const Scale x{ta.Low(), ta.High(), kLeft, kRight};
    // Bottom comes before top because y grows downwards in SVG: the axis's low end belongs at the
    // larger pixel value.
    const Scale v{va.Low(), va.High(), bottom, top};
    out << "<g class=\"panel\" data-quantity=\"" << p.quantity << "\">\n";
    out << "<text x=\"" << Px(kLeft) << "\" y=\"" << Px(top - 8) << "\" text-anchor=\"start\">"
        << Escaped(p.title) << "</text>\n";
    out << "<g class=\"grid\" stroke=\"#d9d9d9\" stroke-width=\"1\">\n";
    // Ticks are whole numbers k times the step, not a running sum, so rounding errors do not build
    // up along the axis.
    for (long long k = ta.first; k <= ta.last; ++k) {
        const double px = x(static_cast<double>(k) * ta.Step());
        out << "<line x1=\"" << Px(px) << "\" y1=\"" << Px(top) << "\" x2=\"" << Px(px)
            << "\" y2=\"" << Px(bottom) << "\" />\n";
    }
    for (long long k = va.first; k <= va.last; ++k) {
        const double py = v(static_cast<double>(k) * va.Step());
        out << "<line x1=\"" << Px(kLeft) << "\" y1=\"" << Px(py) << "\" x2=\"" << Px(kRight)
            << "\" y2=\"" << Px(py) << "\" />\n";
    }
    out << "</g>\n";
    out << "<rect x=\"" << Px(kLeft) << "\" y=\"" << Px(top) << "\" width=\"" << Px(kRight - kLeft)
        << "\" height=\"" << Px(kPlotHeight)
        << "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n";
    for (long long k = ta.first; k <= ta.last; ++k) {
        out << "<text class=\"t-tick\" x=\"" << Px(x(static_cast<double>(k) * ta.Step()))
            << "\" y=\"" << Px(bottom + 18) << "\" text-anchor=\"middle\">" << ta.Label(k)
            << "</text>\n";
    }
    for (long long k = va.first; k <= va.last; ++k) {
        out << "<text class=\"y-tick\" x=\"" << Px(kLeft - 8) << "\" y=\""
            << Px(v(static_cast<double>(k) * va.Step()) + 4.5) << "\" text-anchor=\"end\">"
            << va.Label(k) << "</text>\n";
    }
    out << "<text x=\"" << Px(0.5 * (kLeft + kRight)) << "\" y=\"" << Px(bottom + 36)
        << "\" text-anchor=\"middle\">time (us)</text>\n";
    // Draws a dashed vertical line over the frame's full height. It does not clip, so the callers
    // test first that the instant lies on the axis; a later one would land right of the frame.
    const auto instant = [&](const char* cls, double at, const char* dash) {
        out << "<line class=\"" << cls << "\" x1=\"" << Px(x(at)) << "\" y1=\"" << Px(top)
            << "\" x2=\"" << Px(x(at)) << "\" y2=\"" << Px(bottom) << "\" stroke=\"" << kNotchColour
            << "\" stroke-width=\"1.5\" stroke-dasharray=\"" << dash << "\"/>\n";
    };
    // The limit is the end of the axis, not p.until, so an instant after the last sample is still
    // marked if the axis reaches it.
    if (p.notch && std::isfinite(*p.notch) && *p.notch <= ta.High()) {
        instant("notch", *p.notch, "6 4");
    }
    if (p.quench && *p.quench <= ta.High()) instant("quench", *p.quench, "2 3");
    // The waveform uses every shown sample, so the index list is simply 0, 1, 2 and so on.
    std::vector<size_t> all(t.size());
    for (size_t j = 0; j < t.size(); ++j) all[j] = j;
    out << "<polyline class=\"waveform\" fill=\"none\" stroke=\"" << p.colour
        << "\" stroke-width=\"0.8\" points=\"" << Points(t, y, all, x, v) << "\"/>\n";
    for (const bool above : {true, false}) {
        const std::vector<size_t> peaks = Peaks(y, above);
        // One peak makes no line. A curve that stays above zero has no lower envelope, as Peaks
        // takes only negative troughs there.
        if (peaks.size() < 2) continue;
        out << "<polyline class=\"envelope\" fill=\"none\" stroke=\"" << kEnvelopeColour
            << "\" stroke-width=\"1.5\" points=\"" << Points(t, y, peaks, x, v) << "\"/>\n";
    }
    out << "</g>\n";
}

}  // namespace

void WriteFiringSvg(std::ostream& out, const FiringResults* firing) {
    // An empty result stands in for a null pointer, so the code below can read f without further
    // tests. It has to live as long as f, which refers to it.
    const FiringResults none;
    const FiringResults& f = firing != nullptr ? *firing : none;
    std::vector<Panel> panels;
    if (f.bang) {
        const FiringBang& b = *f.bang;
        const std::string at = " at " + ShortestDecimal(b.positionInches) + " in";
        // Both bang panels share the time samples, the window and the two instants, so they line
        // up vertically.
        panels.push_back({"bang-primary-A", "Bang" + at + ": primary current (A)",
                          &b.waveform.timeMicroseconds, &b.waveform.primaryAmperes, kPrimaryColour,
                          b.notchMicroseconds, b.quenchMicroseconds, BangWindow(b)});
        panels.push_back({"bang-secondary-kV", "Bang" + at + ": secondary voltage (kV)",
                          &b.waveform.timeMicroseconds, &b.waveform.secondaryKilovolts,
                          kSecondaryColour, b.notchMicroseconds, b.quenchMicroseconds,
                          BangWindow(b)});
    }
    if (f.drive) {
        const FiringDrive& d = *f.drive;
        const std::string at = " at " + ShortestDecimal(d.positionInches) + " in";
        panels.push_back({"drive-primary-A", "Drive" + at + ": primary current (A)",
                          &d.waveform.timeMicroseconds, &d.waveform.primaryAmperes, kPrimaryColour,
                          std::nullopt, std::nullopt, d.endMicroseconds});
        panels.push_back({"drive-secondary-kV", "Drive" + at + ": secondary voltage (kV)",
                          &d.waveform.timeMicroseconds, &d.waveform.secondaryKilovolts,
                          kSecondaryColour, std::nullopt, std::nullopt, d.endMicroseconds});
    }
    // Without panels the height is 64 + 0 + 50 = 114, which leaves room for the message at y = 64
    // + 30 + 40 - 40 = 94.
    const double height =
        kHeader + kPanelHeight * static_cast<double>(panels.size()) + (panels.empty() ? 50 : 10);
    const std::string title = "The coil fired at its tap";
    const double blank = panels.empty() ? 40 : 0;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
           "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
           "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" class=\"firing\" width=\""
        << Px(kWidth) << "\" height=\"" << Px(height) << "\" viewBox=\"0 0 " << Px(kWidth) << " "
        << Px(height) << "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"13\">\n"
        << "<title>" << title << "</title>\n"
        << "<desc>Lp " << Trimmed(F64(f.circuit.LpMicrohenries, 12, 3)) << " uH on "
        << Trimmed(F64(f.circuit.CpNanofarads, 12, 3)) << " nF, Ls "
        << Trimmed(F64(f.circuit.LsMicrohenries, 12, 3)) << " uH on "
        << Trimmed(F64(f.circuit.CsPicofarads, 12, 2)) << " pF</desc>\n"
        << "<rect x=\"0\" y=\"0\" width=\"" << Px(kWidth) << "\" height=\"" << Px(height)
        << "\" fill=\"#ffffff\"/>\n"
        << "<text x=\"400\" y=\"24\" text-anchor=\"middle\" font-size=\"17\" "
           "font-weight=\"bold\">"
        << title << "</text>\n"
        << "<text x=\"400\" y=\"44\" text-anchor=\"middle\">Waveforms and their envelopes; "
           "dashed: the first notch, dotted: the gap opens</text>\n";
    // The frames start at y = 94, 304, 514 and 724; the extra 30 makes room for the first panel's
    // title.
    for (size_t i = 0; i < panels.size(); ++i) {
        WritePanel(out, panels[i], kHeader + 30 + kPanelHeight * static_cast<double>(i));
    }
    // The pointer is tested, not the panel count: a firing that has neither bang nor drive gets no
    // such message.
    if (firing == nullptr) {
        out << "<text x=\"400\" y=\"" << Px(kHeader + 30 + blank - 40)
            << "\" text-anchor=\"middle\">No tap tunes the tank capacitor: nothing was "
               "fired.</text>\n";
    }
    out << "</svg>\n";
}

}  // namespace tavro::report
