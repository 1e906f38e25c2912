"""The spiral example through the module as the package installs it:

    spiral_from_package.py <unpacked package> <spiral.answers> <results file>

writes the results file of the answers (no tavro.ini) and fails unless the
module imported is the one under the unpacked package."""

import pathlib
import sys

import corvane

root, answers, results_file = map(pathlib.Path, sys.argv[1:])
module = pathlib.Path(corvane.__file__).resolve()
if root.resolve() not in module.parents:
    sys.exit(f"corvane was imported from {module}, not from {root}")

# The flat spiral's questions in the order the dialogue asks them, answered
# with the texts of the answers file, as typed.
QUESTIONS = [
    "primary_inner_diameter_in",
    "primary_outer_diameter_in",
    "primary_turns",
    "primary_wire_diameter_in",
    "secondary_diameter_in",
    "secondary_height_in",
    "secondary_turns",
    "secondary_wire_diameter_in",
    "first_elevation_in",
    "last_elevation_in",
]
shape, *typed = answers.read_text().splitlines()
if shape != "3":
    sys.exit(f"{answers} does not choose the flat spiral (3)")
design = corvane.Design(shape="flat_spiral", **dict(zip(QUESTIONS, typed, strict=True)))
results_file.write_bytes(corvane.calculate(design).results_file_bytes())
