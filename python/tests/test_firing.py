"""The firing through the module: the end-to-end cases tests/e2e/firing-*
give the program's console, results file and JSON bytes; Results.firing
holds the JSON's figures, its waveforms as NumPy arrays; the options are
refused as the command line refuses them."""

import json

import numpy as np
import pytest

import corvane
from conftest import E2E, SPIRAL, case_design, case_settings

CASES = sorted(path.name for path in E2E.glob("firing-*"))

PAIR = lambda v: tuple(float(x) for x in v.split(","))
KEYWORDS = {
    "--toroid": ("toroid", PAIR),
    "--top-capacitance": ("top_capacitance_pF", float),
    "--tank-capacitance": ("tank_capacitance_nF", float),
    "--target-k": ("target_k", float),
    "--tank-voltage": ("tank_voltage_kV", float),
    "--drive": ("drive", PAIR),
    "--gap-resistance": ("gap_resistance_ohm", float),
    "--fire-elevation": ("fire_elevation_in", float),
    "--quench": ("quench", str),
    "--drive-mode": ("drive_mode", str),
    "--measured-modes": ("measured_modes", PAIR),
}


def run_case(case):
    """calculate() with a case's command line; None when the page's face
    has no keyword for one of its options (--in-situ)."""
    options, words = {}, (E2E / case / "args").read_text().split()
    while words:
        word = words.pop(0)
        name, _, value = word.partition("=")
        if name in KEYWORDS or name in ("--json", "--plot-firing"):
            value = value or words.pop(0)
            if name in KEYWORDS:
                keyword, read = KEYWORDS[name]
                options[keyword] = read(value)
        elif name.startswith("--"):
            return None
    fields, _ = case_design(case)
    return corvane.calculate(corvane.Design(**fields), case_settings(corvane, case), **options)


@pytest.mark.parametrize("case", CASES)
def test_same_bytes_and_figures_as_the_program(case):
    results = run_case(case)
    if results is None:
        pytest.skip("an option the module does not offer")
    assert results.results_file_text() == (E2E / case / "expected.result.dat").read_bytes()
    expected_json = E2E / case / "expected.result.json"
    if not expected_json.exists():
        assert results.firing is None
        return
    assert results.to_json().encode() == expected_json.read_bytes()
    document = json.loads(expected_json.read_text())["firing"]
    f = results.firing
    assert f.circuit.Lp_uH == document["circuit"]["Lp_uH"]
    assert f.circuit.Cs_pF == np.float32(document["circuit"]["Cs_pF"])
    np.testing.assert_array_equal(f.rows.F1_kHz, [r["F1_kHz"] for r in document["rows"]])
    assert f.rows.K.dtype == np.float32
    assert [(t.a, t.b, t.k) for t in f.complete_transfer] == [
        (t["a"], t["b"], t["k"]) for t in document["complete_transfer"]
    ]
    for name in ("bang", "drive"):
        member, mine = document[name], getattr(f, name)
        assert (member is None) == (mine is None)
        if mine is None:
            continue
        assert isinstance(mine.t_us, np.ndarray) and mine.t_us.dtype == np.float64
        np.testing.assert_array_equal(mine.t_us, member["t_us"])
        np.testing.assert_array_equal(mine.primary_A, member["primary_A"])
        assert mine.peak_primary_A == member["peak_primary_A"]


def test_refused_as_the_command_line_refuses():
    design = corvane.Design(**SPIRAL)
    cases = [
        ({"tank_voltage_kV": -15, "tank_capacitance_nF": 2.2}, "invalid tank voltage"),
        ({"drive": (300, 0), "tank_capacitance_nF": 2.2}, "invalid drive"),
        ({"drive": (300, 100)}, "needs '--tank-capacitance'"),
        ({"quench": "sometimes", "tank_voltage_kV": 15, "tank_capacitance_nF": 2.2},
         "invalid quench"),
    ]
    for keywords, message in cases:
        with pytest.raises(ValueError, match=message):
            corvane.calculate(design, toroid=(24, 6), **keywords)
    with pytest.raises(TypeError, match="drive must be a pair"):
        corvane.calculate(design, toroid=(24, 6), tank_capacitance_nF=2.2, drive=300)
