"""The tuning options through the module: the end-to-end cases tests/e2e/tuning-*,
answer-*, in-situ-* and fit-notes-* give the program's console, results file
and JSON bytes and its warnings;
Results.tuning holds the JSON's values at their stored widths; the options
are refused as the command line refuses them."""

import json

import numpy as np
import pytest

import corvane
from conftest import E2E, SPIRAL, case_design, case_settings, run_program

CASES = sorted(path.name for pattern in ("tuning-*", "answer-*", "in-situ-*", "fit-notes-*")
               for path in E2E.glob(pattern))


def options_of(args):
    """calculate()'s keywords for a case's command line, and its file operand."""
    keywords = {
        "--toroid": ("toroid", lambda v: tuple(float(x) for x in v.split(","))),
        "--top-capacitance": ("top_capacitance_pF", float),
        "--tank-capacitance": ("tank_capacitance_nF", float),
        "--target-k": ("target_k", float),
        "--lead-length": ("lead_length_in", float),
        "--lead-diameter": ("lead_diameter_in", float),
        # The in-place options, by the keywords the module makes of their names.
        "--toroid-height": ("toroid_height_in", float),
        "--ground-height": ("ground_height_in", float),
        "--strike-rail": ("strike_rail", lambda v: tuple(float(x) for x in v.split(","))),
        "--winding-potential": ("winding_potential", str),
        "--field-elevation": ("field_elevation_in", lambda v: v if v == "none" else float(v)),
        "--streamer-length": ("streamer_length_in", float),
        "--measured-fres": ("measured_fres_kHz", float),
        "--former-wall": ("former_wall", lambda v: tuple(float(x) for x in v.split(","))),
        "--ceiling-height": ("ceiling_height_in", float),
        "--wall-radius": ("wall_radius_in", float),
    }
    options, operand, words = {}, None, list(args)
    while words:
        word = words.pop(0)
        name, _, value = word.partition("=")
        if name == "--second-opinion":
            options["second_opinion"] = True
        elif name == "--in-situ":
            options["in_situ"] = True
        elif name in keywords or name in ("--json", "--plot"):
            value = value or words.pop(0)
            if name in keywords:
                keyword, read = keywords[name]
                options[keyword] = read(value)
        else:
            operand = word
    return options, operand


def run_case(case):
    fields, _ = case_design(case)
    options, operand = options_of((E2E / case / "args").read_text().split())
    results = corvane.calculate(corvane.Design(**fields), case_settings(corvane, case), **options)
    return results, operand


@pytest.mark.parametrize("case", CASES)
def test_same_bytes_as_the_program(case):
    results, operand = run_case(case)
    expected = E2E / case
    assert results.console_bytes() == (expected / "expected.console").read_bytes()
    assert results.results_file_bytes() == (expected / f"expected.{operand}").read_bytes()
    json_file = expected / "expected.result.json"  # a case that asks for --json
    if json_file.exists():
        assert results.to_json().encode() == json_file.read_bytes()
    # The program's warnings on standard error are the module's.
    stderr = expected / "expected.stderr"
    lines = stderr.read_text().splitlines() if stderr.exists() else []
    assert [f"tavro: warning: {w.message}" for w in results.warnings] == lines
    assert [w.kind for w in results.warnings] == [
        w["kind"] for w in json.loads(results.to_json()).get("warnings", [])]


# (attribute path in Results.tuning, path in the JSON's tuning member, width).
FIGURES = [
    ("topload_formula_pF", "topload.formula_pF", np.float64),
    ("topload_exact_pF", "topload.exact_pF", np.float64),
    ("ctot_pF", "resonance.Ctot_pF", np.float32),
    ("fres_kHz", "resonance.Fres_kHz", np.float32),
    ("cpri_nF", "resonance.Cpri_nF", np.float32),
    ("zpri_ohm", "resonance.Zpri_ohm", np.float32),
    ("zsec_ohm", "resonance.Zsec_ohm", np.float32),
    ("qsec", "resonance.Qsec", np.float32),
    ("rac_ohm", "resonance.Rac_ohm", np.float32),
    ("lambda_ft", "resonance.lambda_ft", np.float32),
    ("tank_nF", "tank_nF", np.float64),
    ("lp_tuning_uH", "Lp_tuning_uH", np.float64),
    ("tap.turns", "tap.formula.turns", np.float32),
    ("tap.diameter_in", "tap.formula.diameter_in", np.float32),
    ("tap.height_in", "tap.formula.height_in", np.float32),
    ("tap.conductor_in", "tap.formula.conductor_in", np.float32),
    ("tap.lp_uH", "tap.formula.Lp_uH", np.float64),
    ("tap.crossings", "tap.formula.crossings", int),
    ("tap.monotonic", "tap.formula.monotonic", bool),
    ("tap_loops.turns", "tap.loops.turns", np.float32),
    ("tap_loops.diameter_in", "tap.loops.diameter_in", np.float32),
    ("tap_loops.lp_uH", "tap.loops.Lp_uH", np.float64),
    ("tap_loops.at_step", "tap.loops.at_step", bool),
    ("cannot_tune.shortest_tap_turns", "cannot_tune.shortest_tap_turns", np.float32),
    ("cannot_tune.lp_shortest_tap_uH", "cannot_tune.Lp_shortest_tap_uH", np.float32),
    ("cannot_tune.lp_whole_uH", "cannot_tune.Lp_whole_uH", np.float32),
    ("cannot_tune.smallest_tank_nF", "cannot_tune.smallest_tank_nF", np.float32),
    ("cannot_tune.largest_tank_nF", "cannot_tune.largest_tank_nF", np.float32),
    ("suggested_primary.turns", "suggested_primary.turns", np.float32),
    ("suggested_primary.outer_diameter_in", "suggested_primary.outer_diameter_in", np.float32),
    ("suggested_primary.height_in", "suggested_primary.height_in", np.float32),
    ("suggested_primary.lp_uH", "suggested_primary.Lp_uH", np.float32),
]

# (attribute of Results.answer, member of the JSON's answer, width).
ANSWER = [
    ("tap_turns", "tap_turns", np.float32),
    ("tap_diameter_in", "tap_diameter_in", np.float32),
    ("tap_height_in", "tap_height_in", np.float32),
    ("tap_by", "tap_by", str),
    ("elevation_in", "elevation_in", np.float32),
    ("target_k", "target_K", np.float32),
    ("fres_kHz", "Fres_kHz", np.float32),
]


def follow(value, path, step):
    for name in path.split("."):
        if value is None:
            return None
        value = step(value, name)
    return value


@pytest.mark.parametrize("case", ["tuning-spiral-toroid", "tuning-cone-cannot-tune",
                                  "tuning-solenoid-top-capacitance",
                                  "tuning-cone-toroid-second-opinion"])
def test_figures_are_the_documents_at_their_widths(case):
    results, _ = run_case(case)
    tuning = results.tuning
    document = json.loads(results.to_json())["tuning"]
    for attribute, member, width in FIGURES:
        value = follow(tuning, attribute, getattr)
        expected = follow(document, member, lambda d, name: d.get(name))
        assert (value is None) == (expected is None), attribute
        if value is not None:
            # The JSON holds each value's shortest digits at its width.
            assert width(value) == width(expected), attribute
    answer = json.loads(results.to_json())["answer"]
    assert (results.answer is None) == (answer is None)
    for attribute, member, width in ANSWER if answer else []:
        value = getattr(results.answer, attribute)
        assert (value is None) == (answer.get(member) is None), attribute
        if value is not None:
            assert width(value) == width(answer[member]), attribute
    toroid = document["topload"]["toroid"]
    assert tuning.toroid == (
        (toroid["outside_diameter_in"], toroid["tube_diameter_in"]) if toroid else None)
    for rows, member in ((tuning.coupling_at_tap, document["coupling_at_tap"]),
                         (tuning.target_crossings_at_tap,
                          document["target_k_at_tap"] and document["target_k_at_tap"]["crossings"])):
        assert (rows is None) == (member is None)
        if rows is None:
            continue
        assert (rows.elevation_in.dtype, rows.M_uH.dtype, rows.K.dtype) == (
            np.float32, np.float64, np.float32)
        for name, width in (("elevation_in", np.float32), ("M_uH", np.float64),
                            ("K", np.float32)):
            assert np.array_equal(getattr(rows, name),
                                  np.array([row[name] for row in member], width)), name


def test_no_tuning_asked_and_no_pass():
    plain = corvane.calculate(corvane.Design(**SPIRAL))
    assert plain.tuning is None and plain.warnings == []
    assert "tuning" not in json.loads(plain.to_json())
    results, _ = run_case("tuning-no-pass")
    # No pass made is 0 passes, whatever the sweep's planned count (a step
    # away from the last elevation plans a negative one).
    assert results.passes == 0 and results.tuning is None and results.warnings == []
    assert json.loads(results.to_json())["tuning"] is None


def test_progress_is_told_of_the_taps_sweep_too():
    calls = []
    results = corvane.calculate(corvane.Design(**SPIRAL), threads=2, tank_capacitance_nF=2.2,
                                toroid=(24, 6), progress=lambda *call: calls.append(call))
    passes = results.passes
    starts = [call for call in calls if call[2] == 0.0]
    assert starts == [(p, passes, 0.0) for p in range(1, passes + 1)] * 2


# (keywords, the command line that gives the same options). The program's
# usage line is "tavro: MESSAGE".
REFUSED = [
    (dict(toroid=(6, 24)), ["--toroid=6,24"]),
    (dict(toroid=(24, 0)), ["--toroid=24,0"]),
    (dict(toroid=("24", "6x")), ["--toroid=24,6x"]),
    (dict(toroid=(24, 6), top_capacitance_pF=20), ["--toroid=24,6", "--top-capacitance=20"]),
    (dict(top_capacitance_pF="abc"), ["--top-capacitance=abc"]),
    (dict(tank_capacitance_nF=0), ["--tank-capacitance=0"]),
    (dict(tank_capacitance_nF=float("inf")), ["--tank-capacitance=inf"]),
]


@pytest.mark.parametrize("options, args", REFUSED, ids=[" ".join(r[1]) for r in REFUSED])
def test_refused_as_the_command_line_refuses(options, args, tmp_path):
    with pytest.raises(ValueError) as refused:
        corvane.calculate(corvane.Design(**SPIRAL), **options)
    status, _, err = run_program("", args, tmp_path)
    assert status == 2
    assert err.decode().splitlines()[0] == f"tavro: {refused.value}"


@pytest.mark.parametrize("toroid", [24, "24,6", (24,), (24, 6, 1), (24, None)])
def test_a_toroid_that_is_not_a_pair_of_numbers_is_a_type_error(toroid):
    with pytest.raises(TypeError, match="toroid"):
        corvane.calculate(corvane.Design(**SPIRAL), toroid=toroid)


def test_a_tank_without_a_topload_as_the_program_runs_it(tmp_path):
    # No case of tests/e2e has one: the topload is then 0 pF added.
    fields, _ = case_design("spiral-worked-example")
    stdin = (E2E / "spiral-worked-example" / "stdin").read_text()
    status, console, _ = run_program(stdin, ["--tank-capacitance=1", "--json=r.json", "r.dat"],
                                     tmp_path)
    results = corvane.calculate(corvane.Design(**fields), tank_capacitance_nF=1)
    assert status == 0 and results.tuning.topload_formula_pF == 0
    assert results.console_bytes() == console
    assert results.to_json().encode() == (tmp_path / "r.json").read_bytes()
    assert results.results_file_bytes() == (tmp_path / "r.dat").read_bytes()


@pytest.mark.parametrize("case", ["answer-spiral-in-situ-tunes", "answer-spiral-in-situ-cannot-tune",
                                  "in-situ-solenoid-raised-rail"])
def test_in_situ_is_the_documents_in_place(case):
    results, _ = run_case(case)
    document = json.loads(results.to_json())["in_situ"]
    s = results.in_situ
    for attribute, member, width in (("topload_pF", "topload_pF", np.float64),
                                     ("total_pF", "total_pF", np.float64),
                                     ("fres_kHz", "Fres_kHz", np.float32),
                                     ("lp_tuning_uH", "Lp_tuning_uH", np.float64),
                                     ("tap.turns", "tap.formula.turns", np.float32),
                                     ("tap_loops.turns", "tap.loops.turns", np.float32),
                                     ("suggested_primary.turns", "suggested_primary.turns",
                                      np.float32)):
        value = follow(s, attribute, getattr)
        expected = follow(document, member, lambda d, name: d.get(name))
        assert (value is None) == (expected is None), attribute
        if value is not None:
            assert width(value) == width(expected), attribute
    assert s.report_fres_kHz == np.float32(document["report"]["Fres_kHz"])


def test_in_place_keywords_are_the_command_lines():
    design = corvane.Design(**SPIRAL)
    with pytest.raises(TypeError, match="unexpected keyword argument 'toroid_hight_in'"):
        corvane.calculate(design, in_situ=True, toroid_hight_in=2)
    with pytest.raises(ValueError, match="option '--ground-height' needs '--in-situ'"):
        corvane.calculate(design, ground_height_in=30)
    with pytest.raises(ValueError, match="invalid strike rail"):
        corvane.calculate(design, in_situ=True, strike_rail=(0.5, 10))
    with pytest.raises(TypeError, match="strike_rail must be a pair"):
        corvane.calculate(design, in_situ=True, strike_rail=40)
    with pytest.raises(ValueError, match="option '--lead-length' needs '--tank-capacitance'"):
        corvane.calculate(design, lead_length_in=24)
