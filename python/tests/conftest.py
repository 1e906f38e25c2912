"""Shared helpers of the module's tests: the end-to-end cases of tests/e2e
as designs, and the console program for comparison."""

import os
import pathlib
import subprocess

import pytest

SOURCE_DIR = pathlib.Path(os.environ.get("TAVRO_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
E2E = SOURCE_DIR / "tests" / "e2e"
PROGRAM = os.environ.get("TAVRO_PROGRAM")

# The dialogue's questions for each shape, in the order it asks them (the
# greeting numbers the shapes 3, 2, 1).
SHAPES = {"1": "solenoid", "2": "inverted_cone", "3": "flat_spiral"}
COMMON = [
    "primary_wire_diameter_in",
    "secondary_diameter_in",
    "secondary_height_in",
    "secondary_turns",
    "secondary_wire_diameter_in",
    "first_elevation_in",
    "last_elevation_in",
]
ORDER = {
    "solenoid": ["primary_inner_diameter_in", "primary_height_in", "primary_turns"] + COMMON,
    "inverted_cone": [
        "primary_inner_diameter_in",
        "primary_outer_diameter_in",
        "primary_turns",
        "primary_height_in",
    ]
    + COMMON,
    "flat_spiral": ["primary_inner_diameter_in", "primary_outer_diameter_in", "primary_turns"]
    + COMMON,
}

SPIRAL = dict(
    shape="flat_spiral",
    primary_inner_diameter_in=6,
    primary_outer_diameter_in=20,
    primary_turns=8,
    primary_wire_diameter_in=0.25,
    secondary_diameter_in=4.5,
    secondary_height_in=20,
    secondary_turns=200,
    secondary_wire_diameter_in=0.0179,
    first_elevation_in=0,
    last_elevation_in=10,
)


def case_file(case, name):
    """A case's file, or the file of examples/ its `examples` names for it."""
    examples = E2E / case / "examples"
    if examples.exists():
        for line in examples.read_text().splitlines():
            source, target = line.split()
            if target == name:
                return SOURCE_DIR / "examples" / source
    return E2E / case / name


def case_design(case, as_numbers=True):
    """A case's standard input as Design keywords: numbers as Python reads
    them (float), or the typed texts; and what is left of the input."""
    lines = case_file(case, "stdin").read_text().splitlines()
    shape = SHAPES[lines[0].strip()]
    fields = {"shape": shape}
    for keyword, line in zip(ORDER[shape], lines[1:]):
        fields[keyword] = float(line) if as_numbers else line
    return fields, lines[1 + len(ORDER[shape]) :]


def case_settings(corvane, case):
    """The case's tavro.ini as Settings (None without one)."""
    ini = case_file(case, "tavro.ini")
    if not ini.exists():
        return None
    step, capacitance, table, lam = ini.read_text().splitlines()[:4]
    return corvane.Settings(
        elevation_step_in=float(step),
        max_top_capacitance_pF=float(capacitance),
        toroid_table=int(table) == 1,
        lambda_row=int(lam) == 1,
    )


def run_program(stdin, args=(), tmp_path=None, settings_file=None):
    """The console program on `stdin` in a fresh folder: (status, stdout, stderr)."""
    if PROGRAM is None:
        pytest.skip("TAVRO_PROGRAM is not set")
    if settings_file is not None:
        (tmp_path / "tavro.ini").write_bytes(settings_file)
    done = subprocess.run(
        [PROGRAM, *args],
        input=stdin.encode(),
        cwd=tmp_path,
        capture_output=True,
        env={**os.environ, "TAVRO_THREADS": "2"},
        timeout=120,
    )
    return done.returncode, done.stdout, done.stderr
