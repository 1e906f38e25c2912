#!/usr/bin/env python3
"""How many primary turns? The spiral example (spiral.answers) with 6 to 12
primary turns: for each, the highest elevation of the secondary where the
coupling K is 0.15, the resonance with 20 pF on the top terminal and the
primary capacitance that tunes the whole primary to it; then, for a 2.2 nF
tank capacitor, the tap that tunes it and the elevation for K = 0.15 with the
primary tapped there. Plotted when matplotlib is installed.

Run with the module installed, or from a build tree:
    PYTHONPATH=build/release/python python3 examples/turns_study.py
"""

import corvane

TARGET_K = 0.15
TOP_PF = 20.0
TANK_NF = 2.2


def spiral(turns):
    """spiral.answers with `turns` primary turns, swept from 5 in below the
    primary, where the coupling is highest, to 10 in above it."""
    return corvane.Design(
        shape="flat_spiral",
        primary_inner_diameter_in=6,
        primary_outer_diameter_in=20,
        primary_turns=turns,
        primary_wire_diameter_in=0.25,
        secondary_diameter_in=4.5,
        secondary_height_in=20,
        secondary_turns=200,
        secondary_wire_diameter_in=0.0179,
        first_elevation_in=-5,
        last_elevation_in=10,
    )


def highest(crossings):
    """The highest elevation of the crossings, NaN without one."""
    if crossings is None or len(crossings.elevation_in) == 0:
        return float("nan")
    return float(crossings.elevation_in[-1])


def main():
    print(f"Primary turns against the elevation where K = {TARGET_K}, {TOP_PF:g} pF on top,"
          f" a {TANK_NF:g} nF tank")
    print(" turns      Lp uH   elevation in    Fres kHz   Cpri nF   tap turns   at the tap in")
    table = []
    for turns in range(6, 13):
        results = corvane.calculate(spiral(turns), target_k=TARGET_K, top_capacitance_pF=TOP_PF,
                                    tank_capacitance_nF=TANK_NF)
        tuning = results.tuning
        elevation = highest(results.target_crossings)
        tap = tuning.tap.turns if tuning.tap else float("nan")
        at_tap = highest(tuning.target_crossings_at_tap)
        table.append((turns, elevation, at_tap))
        print(f"{turns:6d} {results.lp_uH:10.3f} {elevation:14.3f} {tuning.fres_kHz:11.2f}"
              f" {tuning.cpri_nF:9.4f} {tap:11.3f} {at_tap:15.3f}")

    try:
        import matplotlib

        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        return
    figure, axes = plt.subplots()
    axes.plot([t for t, _, _ in table], [e for _, e, _ in table], marker="o",
              label="the whole primary")
    axes.plot([t for t, _, _ in table], [e for _, _, e in table], marker="s",
              label=f"tapped for {TANK_NF:g} nF")
    axes.set_xlabel("primary turns")
    axes.set_ylabel(f"elevation for K = {TARGET_K} (in)")
    axes.legend()
    axes.grid(True)
    figure.savefig("turns_study.png", dpi=100)
    print("Plotted in turns_study.png")


if __name__ == "__main__":
    main()
