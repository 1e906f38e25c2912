#!/usr/bin/env python3
"""How many primary turns? The spiral example (spiral.answers) with 6 to 12
primary turns: for each, the highest elevation of the secondary where the
coupling K is 0.15, and the resonance with 20 pF on the top terminal and the
primary capacitance that tunes to it. Plotted when matplotlib is installed.

Run with the module installed, or from a build tree:
    PYTHONPATH=build/release/python python3 examples/turns_study.py
"""

import corvane

TARGET_K = 0.15
TOP_PF = 20.0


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


def main():
    print(f"Primary turns against the elevation where K = {TARGET_K}, {TOP_PF:g} pF on top")
    print(" turns      Lp uH   elevation in    Fres kHz   Cpri nF")
    table = []
    for turns in range(6, 13):
        results = corvane.calculate(spiral(turns), target_k=TARGET_K)
        column = list(results.operating.ctoroid_pF).index(TOP_PF)
        crossings = results.target_crossings.elevation_in
        elevation = float(crossings[-1]) if len(crossings) else float("nan")
        fres = float(results.operating.fres_kHz[column])
        cpri = float(results.operating.cpri_nF[column])
        table.append((turns, elevation))
        print(f"{turns:6d} {results.lp_uH:10.3f} {elevation:14.3f} {fres:11.2f} {cpri:9.4f}")

    try:
        import matplotlib

        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        return
    figure, axes = plt.subplots()
    axes.plot([t for t, _ in table], [e for _, e in table], marker="o")
    axes.set_xlabel("primary turns")
    axes.set_ylabel(f"elevation for K = {TARGET_K} (in)")
    axes.grid(True)
    figure.savefig("turns_study.png", dpi=100)
    print("Plotted in turns_study.png")


if __name__ == "__main__":
    main()
