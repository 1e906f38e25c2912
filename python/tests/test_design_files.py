"""A study starts from a builder's file: the dialogue's answers file
(Design.from_answers, to_answers) and a JSON design of the JSON view's
`inputs` (Design.from_json, to_json) give the designs the program runs."""

import json

import pytest

import corvane
from conftest import E2E, SOURCE_DIR, case_settings

EXAMPLES = ["spiral", "cone", "solenoid"]


@pytest.mark.parametrize("example", EXAMPLES)
def test_an_answers_file_is_the_programs_run_and_is_written_back(example, tmp_path):
    path = SOURCE_DIR / "examples" / f"{example}.answers"
    design = corvane.Design.from_answers(str(path))
    assert design.to_answers() == path.read_text()
    results = corvane.calculate(design, case_settings(corvane, f"example-{example}"))
    assert results.console_bytes() == (E2E / f"example-{example}" / "expected.console").read_bytes()
    # CR LF line ends and blank lines are read as the console reads them.
    crlf = tmp_path / "crlf.answers"
    crlf.write_bytes(("\r\n\r\n".join(path.read_text().splitlines()) + "\r\n").encode())
    assert corvane.Design.from_answers(str(crlf)).to_answers() == path.read_text()


@pytest.mark.parametrize("example", EXAMPLES)
def test_a_json_design_is_the_json_views_inputs(example):
    design = corvane.Design.from_answers(str(SOURCE_DIR / "examples" / f"{example}.answers"))
    results = corvane.calculate(design)
    inputs = json.loads(results.to_json())["inputs"]
    assert json.loads(design.to_json()) == inputs
    again = corvane.Design.from_json(json.dumps(inputs))
    assert again.to_json() == design.to_json()
    assert corvane.calculate(again).console_bytes() == results.console_bytes()


def test_files_that_are_no_design_are_refused(tmp_path):
    short = tmp_path / "short.answers"
    short.write_text("3\n6\n20\n")
    with pytest.raises(ValueError, match="ends before primary_turns"):
        corvane.Design.from_answers(str(short))
    shape = tmp_path / "shape.answers"
    shape.write_text("4\n")
    with pytest.raises(ValueError, match="primary shape of 1 to 3"):
        corvane.Design.from_answers(str(shape))
    with pytest.raises(ValueError, match="cannot open"):
        corvane.Design.from_answers(str(tmp_path / "none.answers"))
    with pytest.raises(ValueError, match="coil_type must be 1, 2 or 3"):
        corvane.Design.from_json('{"coil_type": 7}')
    with pytest.raises(TypeError, match="needs"):
        corvane.Design.from_json('{"coil_type": 3, "primary_turns": 8}')
    refused = corvane.Design.from_answers(str(SOURCE_DIR / "examples" / "spiral.answers"))
    bad = corvane.Design(shape="flat_spiral", **{
        k: getattr(refused, k) for k in ("primary_inner_diameter_in", "primary_turns",
                                         "primary_wire_diameter_in", "secondary_diameter_in",
                                         "secondary_height_in", "secondary_turns",
                                         "secondary_wire_diameter_in", "first_elevation_in",
                                         "last_elevation_in")},
        primary_outer_diameter_in="0")
    with pytest.raises(corvane.DesignRefused):
        bad.to_json()
