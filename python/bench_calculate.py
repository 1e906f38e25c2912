#!/usr/bin/env python3
"""The module against the program on the typical run: a 10-turn flat spiral,
a 1,000-turn secondary, 21 elevations (0 to 10 in by 0.5 in).

Times, interleaved and as medians of --runs each:
  program   tavro result.dat < answers, in a scratch folder (process start,
            dialogue, sum, report, file written);
  start     tavro --version (the process start alone);
  module    corvane.calculate() with results_file_bytes() and console_bytes()
            (the same work in the running interpreter).
and the module's time against the program's less its start. --tuning adds a
24 x 6 in toroid and a 2.2 nF tank to both (the tap found and swept).

    PYTHONPATH=build/release/python python3 python/bench_calculate.py \\
        --program build/release/src/tavro [--threads 1] [--runs 15] [--tuning]
"""

import argparse
import os
import statistics
import subprocess
import tempfile
import time

import corvane

ANSWERS = "3\n6\n20\n10\n0.25\n4.5\n20\n1000\n0.0179\n0\n10\n"
DESIGN = dict(
    shape="flat_spiral",
    primary_inner_diameter_in=6,
    primary_outer_diameter_in=20,
    primary_turns=10,
    primary_wire_diameter_in=0.25,
    secondary_diameter_in=4.5,
    secondary_height_in=20,
    secondary_turns=1000,
    secondary_wire_diameter_in=0.0179,
    first_elevation_in=0,
    last_elevation_in=10,
)


def timed(work):
    start = time.perf_counter()
    work()
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--threads", type=int, default=1)
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--tuning", action="store_true")
    args = parser.parse_args()
    options = ["--toroid=24,6", "--tank-capacitance=2.2"] if args.tuning else []
    tuning = dict(toroid=(24, 6), tank_capacitance_nF=2.2) if args.tuning else {}
    args.program = os.path.abspath(args.program)
    env = {**os.environ, "TAVRO_THREADS": str(args.threads)}
    design = corvane.Design(**DESIGN)

    with tempfile.TemporaryDirectory() as folder:

        def program():
            subprocess.run([args.program, *options, "result.dat"], input=ANSWERS.encode(),
                           cwd=folder, env=env, stdout=subprocess.DEVNULL, check=True)

        def start():
            subprocess.run([args.program, "--version"], env=env, stdout=subprocess.DEVNULL,
                           check=True)

        def module():
            results = corvane.calculate(design, threads=args.threads, **tuning)
            results.results_file_bytes()
            results.console_bytes()

        program()
        module()
        expected = open(os.path.join(folder, "result.dat"), "rb").read()
        assert corvane.calculate(design).results_file_bytes() == expected
        times = {"program": [], "start": [], "module": []}
        for _ in range(args.runs):
            times["program"].append(timed(program))
            times["start"].append(timed(start))
            times["module"].append(timed(module))

    median = {name: statistics.median(values) for name, values in times.items()}
    for name, value in median.items():
        print(f"{name:8s} {value * 1000:9.2f} ms (median of {args.runs})")
    work = median["program"] - median["start"]
    print(f"module / (program - start) = {median['module'] / work:.4f}"
          f"  ({args.threads} thread{'s' if args.threads > 1 else ''})")


if __name__ == "__main__":
    main()
