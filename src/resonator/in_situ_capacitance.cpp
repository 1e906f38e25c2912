#include "resonator/in_situ_capacitance.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "common/units.h"
#include "resonator/axisymmetric_field.h"
#include "resonator/winding_mode.h"

namespace tavro::resonator {
namespace {

constexpr int32_t kWindingConductor = 0;
constexpr int32_t kToploadConductor = 1;
constexpr int32_t kStrikeRailConductor = 2;
constexpr int32_t kPrimaryConductor = 3;
constexpr int32_t kWallConductor = 4;
// The coarsest model: the longest curve in this many panels, every other in
// panels of about the same mean length, and never fewer than the minimum.
constexpr int32_t kLongestCurvePanels = 16;
constexpr int32_t kFewestPanels = 8;

double Metres(double inches) { return inches * kMetresPerInchExact; }

// A torus's tube in the (r, z) half-plane, all in inches.
struct Tube {
    double centreR;
    double centreZ;  // above the ground plane
    double radius;
};

// Needs c.topload to be set. The outside diameter includes the tube on both sides, so 20 inches
// outside with a 5 inch tube puts the centre at r = 7.5 with radius 2.5.
Tube ToploadTube(const InSituResonator& c) {
    const InSituTopload& t = *c.topload;
    const double top = c.groundBelowBaseInches + c.secondaryHeightInches;
    return {0.5 * (t.outsideDiameterInches - t.tubeDiameterInches),
            top + t.heightAboveTopInches + 0.5 * t.tubeDiameterInches, 0.5 * t.tubeDiameterInches};
}

// Needs c.strikeRail to be set. Its diameter already runs through the tube's centre, so unlike the
// topload's it is halved without taking off the tube.
Tube StrikeRailTube(const InSituResonator& c) {
    const InSituStrikeRail& s = *c.strikeRail;
    return {0.5 * s.diameterInches, c.groundBelowBaseInches + s.heightAboveBaseInches,
            0.5 * s.tubeDiameterInches};
}

Tube RingTube(const InSituResonator& c, const InSituRing& ring) {
    return {0.5 * ring.diameterInches, c.groundBelowBaseInches + ring.heightAboveBaseInches,
            0.5 * ring.wireDiameterInches};
}

// The first of the tubes in the field (the topload, the strike rail, the
// primary's rings) for which `holds` is true, by its name; none: nullptr.
template <typename Holds>
const char* FirstTubeWhere(const InSituResonator& c, Holds holds) {
    if (c.topload && holds(ToploadTube(c))) return "topload";
    if (c.strikeRail && holds(StrikeRailTube(c))) return "strike rail";
    for (const InSituRing& ring : c.primaryRings) {
        if (holds(RingTube(c, ring))) return "primary";
    }
    return nullptr;
}

bool TubesTouch(const Tube& a, const Tube& b) {
    return std::hypot(a.centreR - b.centreR, a.centreZ - b.centreZ) <= a.radius + b.radius;
}

// From the tube's centre to the nearest point of the winding.
double DistanceToWinding(const InSituResonator& c, const Tube& t) {
    const double base = c.groundBelowBaseInches;
    // A tube level with the winding is measured straight across; one above or below it is measured
    // to the nearer end.
    const double nearestZ = std::clamp(t.centreZ, base, base + c.secondaryHeightInches);
    return std::hypot(t.centreR - 0.5 * c.secondaryDiameterInches, t.centreZ - nearestZ);
}

// The heights above the ground plane where the former's wall ends (inches):
// its thickness beyond each end of the winding, but not below the ground.
struct FormerSpan {
    double bottomInches;
    double topInches;
};

FormerSpan FormerSpanOf(const InSituResonator& c) {
    const double wall = c.former->wallInches;
    return {std::max(0.0, c.groundBelowBaseInches - wall),
            c.groundBelowBaseInches + c.secondaryHeightInches + wall};
}

// Whether the tube reaches the former's wall (its cross-section); false
// without a former in the field.
bool TouchesFormer(const InSituResonator& c, const Tube& t) {
    if (!c.former || c.former->permittivity == 1) return false;
    const double outer = 0.5 * c.secondaryDiameterInches;
    const FormerSpan span = FormerSpanOf(c);
    const double nearestR = std::clamp(t.centreR, outer - c.former->wallInches, outer);
    const double nearestZ = std::clamp(t.centreZ, span.bottomInches, span.topInches);
    return std::hypot(t.centreR - nearestR, t.centreZ - nearestZ) <= t.radius;
}

// A NaN or an infinity fails here as well as zero and negatives.
bool Positive(double x) { return std::isfinite(x) && x > 0; }

// The tube's generating circle; where it reaches past the axis (a tube wider
// than half the outside diameter) the surface is the part of it outside the
// axis, the arc from one crossing round the outer side to the other.
SurfaceCurve TubeCurve(const Tube& t) {
    // The circle meets the axis where centreR + radius cos(angle) = 0. With centreR 2 and radius 3
    // that is acos(-2/3), about 2.30 radians either side of the outermost point.
    const double reach = t.centreR >= t.radius ? kPi : std::acos(-t.centreR / t.radius);
    return Arc(Metres(t.centreR), Metres(t.centreZ), Metres(t.radius), -reach, reach);
}

double LengthMetres(const SurfaceCurve& c) {
    return c.arc ? c.radiusMetres * std::fabs(c.toRadians - c.fromRadians)
                 : std::hypot(c.endRMetres - c.rMetres, c.endZMetres - c.zMetres);
}

// The highest point of the resonator's bodies above the ground plane, in
// inches.
double HighestInches(const InSituResonator& c) {
    double top = c.groundBelowBaseInches + c.secondaryHeightInches;
    const auto reach = [&top](const Tube& t) { top = std::max(top, t.centreZ + t.radius); };
    if (c.topload) reach(ToploadTube(c));
    if (c.strikeRail) reach(StrikeRailTube(c));
    for (const InSituRing& ring : c.primaryRings) reach(RingTube(c, ring));
    return top;
}

// The wall's generating line in up to three pieces: from the floor to the
// resonator's top, uniform; from there up kWallRadiiAboveTop radii (or to a
// nearer ceiling), drawn downwards so that its panels are finest at the top
// of the resonator, where the field on the wall starts to die away; and, up
// to a ceiling farther than that, the rest, which holds next to no charge.
void AddWall(const InSituResonator& c, double longestMetres, std::vector<SurfaceCurve>& curves) {
    const double radius = Metres(*c.wallRadiusInches);
    const double top = Metres(HighestInches(c));
    const double open = top + kWallRadiiAboveTop * radius;
    const double ceiling = c.ceilingInches ? Metres(*c.ceilingInches) : open;
    const auto piece = [&](double from, double to, int32_t panels, PanelSpacing spacing) {
        SurfaceCurve wall = Segment(radius, from, radius, to);
        wall.panels = std::max(kFewestPanels, panels);
        wall.spacing = spacing;
        wall.conductor = kWallConductor;
        curves.push_back(wall);
    };
    const double share = std::ceil(kLongestCurvePanels * top / std::max(longestMetres, radius));
    piece(0, top, static_cast<int32_t>(share), PanelSpacing::kUniform);
    piece(std::min(ceiling, open), top, kFewestPanels, PanelSpacing::kFinerAtEnd);
    if (ceiling > open) piece(open, ceiling, kFewestPanels, PanelSpacing::kUniform);
}

}  // namespace

std::vector<SurfaceCurve> InSituModel(const InSituResonator& c, bool withTopload) {
    const double radius = Metres(0.5 * c.secondaryDiameterInches);
    const double base = Metres(c.groundBelowBaseInches);
    const double windingMetres = Metres(c.secondaryHeightInches);
    std::vector<SurfaceCurve> curves;
    SurfaceCurve winding = Segment(radius, base, radius, base + windingMetres);
    winding.spacing = PanelSpacing::kFinerAtBothEnds;
    winding.startVolts = 0;
    winding.endVolts = 1;
    winding.profile = c.potential == WindingPotential::kQuarterWave ? PotentialProfile::kQuarterWave
                                                                    : PotentialProfile::kLinear;
    winding.conductor = kWindingConductor;
    curves.push_back(winding);
    if (withTopload && c.topload) {
        SurfaceCurve torus = TubeCurve(ToploadTube(c));
        torus.startVolts = torus.endVolts = 1;
        torus.conductor = kToploadConductor;
        curves.push_back(torus);
    }
    if (c.strikeRail) {
        SurfaceCurve rail = TubeCurve(StrikeRailTube(c));
        rail.conductor = kStrikeRailConductor;
        curves.push_back(rail);
    }
    for (const InSituRing& ring : c.primaryRings) {
        SurfaceCurve turn = TubeCurve(RingTube(c, ring));
        turn.conductor = kPrimaryConductor;
        curves.push_back(turn);
    }
    std::optional<size_t> innerFace;
    if (c.former && c.former->permittivity != 1) {
        // The shell's faces other than the one the winding covers, the
        // winding's left (its inside) the former's. Each face's left is that
        // of its direction: inward of a rising face, above one running
        // outward.
        const double e = c.former->permittivity;
        const double outer = radius;
        const double inner = Metres(0.5 * c.secondaryDiameterInches - c.former->wallInches);
        const FormerSpan span = FormerSpanOf(c);
        const double bottom = Metres(span.bottomInches);
        const double top = Metres(span.topInches);
        curves.front().permittivityLeft = e;
        const auto face = [&](SurfaceCurve curve, double left, double right) {
            curve.kind = SurfaceKind::kDielectricBoundary;
            curve.spacing = PanelSpacing::kFinerAtBothEnds;
            curve.permittivityLeft = left;
            curve.permittivityRight = right;
            curves.push_back(curve);
        };
        innerFace = curves.size();
        face(Segment(inner, bottom, inner, top), 1, e);
        face(Segment(inner, top, outer, top), 1, e);
        face(Segment(outer, base + windingMetres, outer, top), e, 1);
        if (base > 0) face(Segment(outer, bottom, outer, base), e, 1);
        // Standing on the ground plane, the bottom face's bound charge is the
        // plane's own.
        if (bottom > 0) face(Segment(inner, bottom, outer, bottom), e, 1);
    }
    double longest = 0;
    for (const SurfaceCurve& curve : curves) {
        longest = std::max(longest, LengthMetres(curve));
    }
    for (SurfaceCurve& curve : curves) {
        const double share = std::ceil(kLongestCurvePanels * LengthMetres(curve) / longest);
        curve.panels = std::max(kFewestPanels, static_cast<int32_t>(share));
    }
    if (innerFace) {
        // The field across the wall, between the winding's charge and the
        // bound charge facing it, varies along them on the scale of the
        // wall: half as many panels again on both.
        for (SurfaceCurve* curve : {&curves.front(), &curves[*innerFace]}) {
            curve->panels += curve->panels / 2;
        }
    }
    if (c.wallRadiusInches) AddWall(c, longest, curves);
    return curves;
}

std::optional<double> InSituCeilingMetres(const InSituResonator& c) {
    if (!c.ceilingInches) return std::nullopt;
    return Metres(*c.ceilingInches);
}

std::optional<std::string> InSituProblem(const InSituResonator& c, double lsMicrohenries) {
    if (!Positive(c.secondaryDiameterInches)) return "the secondary's diameter must be positive";
    if (!Positive(c.secondaryHeightInches)) return "the secondary's height must be positive";
    if (!std::isfinite(c.groundBelowBaseInches) || c.groundBelowBaseInches < 0) {
        return "the ground plane must lie at or below the secondary's base";
    }
    if (!Positive(lsMicrohenries)) return "the secondary's inductance must be positive";
    if (c.former) {
        if (!Positive(c.former->wallInches)) return "the former's wall must be thicker than 0";
        if (c.former->wallInches >= 0.5 * c.secondaryDiameterInches) {
            return "the former's wall must be thinner than the secondary's radius";
        }
        if (!std::isfinite(c.former->permittivity) || c.former->permittivity < 1) {
            return "the former's permittivity must be 1 or more";
        }
    }
    if (c.topload) {
        const InSituTopload& t = *c.topload;
        if (!Positive(t.outsideDiameterInches) || !Positive(t.tubeDiameterInches)) {
            return "the topload's diameters must be positive";
        }
        if (t.tubeDiameterInches >= t.outsideDiameterInches) {
            return "the topload's tube must be narrower than its outside diameter";
        }
        if (!std::isfinite(t.heightAboveTopInches)) return "the topload's height must be a number";
        const Tube tube = ToploadTube(c);
        if (tube.centreZ - tube.radius <= 0) return "the topload must stay above the ground plane";
        if (DistanceToWinding(c, tube) <= tube.radius) return "the topload touches the secondary";
        if (TouchesFormer(c, tube)) return "the topload touches the former";
    }
    if (c.strikeRail) {
        const InSituStrikeRail& s = *c.strikeRail;
        if (!Positive(s.diameterInches) || !Positive(s.tubeDiameterInches)) {
            return "the strike rail's diameters must be positive";
        }
        if (s.tubeDiameterInches >= s.diameterInches) {
            return "the strike rail's tube must be narrower than its diameter";
        }
        if (!std::isfinite(s.heightAboveBaseInches)) {
            return "the strike rail's height must be a number";
        }
        const Tube rail = StrikeRailTube(c);
        if (rail.centreZ - rail.radius <= 0)
            return "the strike rail must stay above the ground plane";
        if (DistanceToWinding(c, rail) <= rail.radius)
            return "the strike rail touches the secondary";
        if (TouchesFormer(c, rail)) return "the strike rail touches the former";
        if (c.topload && TubesTouch(rail, ToploadTube(c))) {
            return "the strike rail touches the topload";
        }
    }
    for (size_t k = 0; k < c.primaryRings.size(); ++k) {
        const InSituRing& ring = c.primaryRings[k];
        if (!Positive(ring.diameterInches) || !Positive(ring.wireDiameterInches)) {
            return "the primary's diameters must be positive";
        }
        if (ring.wireDiameterInches >= ring.diameterInches) {
            return "the primary's wire must be narrower than its turns";
        }
        if (!std::isfinite(ring.heightAboveBaseInches)) {
            return "the primary's height must be a number";
        }
        const Tube turn = RingTube(c, ring);
        if (turn.centreZ - turn.radius <= 0) return "the primary must stay above the ground plane";
        if (DistanceToWinding(c, turn) <= turn.radius) return "the primary touches the secondary";
        if (TouchesFormer(c, turn)) return "the primary touches the former";
        if (c.topload && TubesTouch(turn, ToploadTube(c))) return "the primary touches the topload";
        if (c.strikeRail && TubesTouch(turn, StrikeRailTube(c))) {
            return "the primary touches the strike rail";
        }
        for (size_t j = 0; j < k; ++j) {
            if (TubesTouch(turn, RingTube(c, c.primaryRings[j]))) {
                return "the primary's turns touch one another";
            }
        }
    }
    if (c.ceilingInches) {
        const double ceiling = *c.ceilingInches;
        if (!Positive(ceiling)) return "the ceiling's height must be positive";
        if (ceiling <= c.groundBelowBaseInches + c.secondaryHeightInches) {
            return "the ceiling must stand above the winding's top";
        }
        if (c.former && c.former->permittivity != 1 && ceiling <= FormerSpanOf(c).topInches) {
            return "the ceiling must stand above the former";
        }
        const char* body =
            FirstTubeWhere(c, [ceiling](const Tube& t) { return ceiling <= t.centreZ + t.radius; });
        if (body) return std::string("the ceiling must stand above the ") + body;
    }
    if (c.wallRadiusInches) {
        const double wall = *c.wallRadiusInches;
        if (!Positive(wall)) return "the wall's radius must be positive";
        if (wall <= 0.5 * c.secondaryDiameterInches) {
            return "the wall must stand outside the secondary";
        }
        const char* body =
            FirstTubeWhere(c, [wall](const Tube& t) { return wall <= t.centreR + t.radius; });
        if (body) return std::string("the wall must stand outside the ") + body;
    }
    return std::nullopt;
}

namespace {

// The lowest mode of a model, its panels doubled until the mode's figures
// move by less than the tolerance or the panel limit is reached.
struct ConvergedMode {
    WindingMode mode;
    int32_t factor = 1;  // of the finest model
    int32_t panels = 0;
    double change = 0;
    bool converged = false;
};

double RelativeChange(double now, double before) {
    return std::fabs(now - before) / std::fabs(now);
}

ConvergedMode SolveConvergedMode(std::span<const SurfaceCurve> curves,
                                 std::optional<double> ceilingMetres,
                                 const WindingModeParts& parts) {
    int32_t basePanels = 0;
    for (const SurfaceCurve& c : curves) basePanels += c.panels;
    ConvergedMode result;
    result.mode = LowestWindingMode(FieldModel(curves, true, 1, ceilingMetres), parts);
    result.panels = basePanels;
    for (int32_t factor = 2; basePanels * factor <= kInSituPanelLimit; factor *= 2) {
        const WindingMode next =
            LowestWindingMode(FieldModel(curves, true, factor, ceilingMetres), parts);
        const WindingMode& before = result.mode;
        result.change = std::max(
            {RelativeChange(next.resonanceKilohertz, before.resonanceKilohertz),
             RelativeChange(next.effectiveCapacitancePf, before.effectiveCapacitancePf),
             parts.toploadConductor ? RelativeChange(next.toploadPf, before.toploadPf) : 0.0});
        result.mode = next;
        result.factor = factor;
        result.panels = basePanels * factor;
        result.converged = result.change < kInSituTolerance;
        if (result.converged) break;
    }
    return result;
}

}  // namespace

double StreamerCapacitancePf(double lengthInches) {
    return lengthInches <= 30 ? 0.0667 * lengthInches : 0.15 * lengthInches - 2.5;
}

InSituCapacitance ComputeInSituCapacitance(const InSituResonator& c,
                                           std::span<const double> bandInductanceRow) {
    // The whole winding's inductance: every ordered pair of bands.
    double ls = 0;
    const auto bands = static_cast<double>(bandInductanceRow.size());
    for (size_t d = 0; d < bandInductanceRow.size(); ++d) {
        ls += (d == 0 ? 1.0 : 2.0) * (bands - static_cast<double>(d)) * bandInductanceRow[d];
    }
    if (const std::optional<std::string> problem = InSituProblem(c, ls)) {
        throw std::runtime_error(*problem);
    }
    WindingModeParts parts;
    parts.windingCurve = 0;  // InSituModel puts the winding first
    parts.bandInductanceRow = bandInductanceRow;
    const std::optional<double> ceiling = InSituCeilingMetres(c);
    const std::vector<SurfaceCurve> alone = InSituModel(c, false);
    const ConvergedMode bare = SolveConvergedMode(alone, ceiling, parts);
    InSituCapacitance result;
    result.secondaryAlonePf = bare.mode.effectiveCapacitancePf;
    result.aloneInductanceMicrohenries = bare.mode.effectiveInductanceMicrohenries;
    result.aloneResonanceKilohertz = bare.mode.resonanceKilohertz;
    ConvergedMode full = bare;
    const std::vector<SurfaceCurve> loaded = InSituModel(c, true);
    if (c.topload) {
        parts.toploadConductor = kToploadConductor;
        full = SolveConvergedMode(loaded, ceiling, parts);
    }
    if (c.streamerPf > 0) {
        // The streamer on the finest model of the resonator as it stands.
        parts.addedTopPf = c.streamerPf;
        const WindingMode streamer =
            LowestWindingMode(FieldModel(loaded, true, full.factor, ceiling), parts);
        result.streamerPf = c.streamerPf;
        result.streamerTotalPf = streamer.effectiveCapacitancePf;
        result.streamerInductanceMicrohenries = streamer.effectiveInductanceMicrohenries;
        result.streamerResonanceKilohertz = streamer.resonanceKilohertz;
    }
    result.toploadPf = full.mode.toploadPf;
    result.totalPf = full.mode.effectiveCapacitancePf;
    result.secondaryPf = result.totalPf - result.toploadPf;
    result.inductanceMicrohenries = full.mode.effectiveInductanceMicrohenries;
    result.resonanceKilohertz = full.mode.resonanceKilohertz;
    result.profileResonanceKilohertz = full.mode.profileResonanceKilohertz;
    result.panels = full.panels;
    result.change = std::max(bare.change, full.change);
    result.converged = bare.converged && full.converged;
    return result;
}

}  // namespace tavro::resonator
