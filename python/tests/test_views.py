"""The data views and Python's side of the results: the JSON document of
--json, valid against its schema; the arrays as the program stores them; no
import without NumPy."""

import json
import subprocess
import sys

import jsonschema
import numpy as np
import pytest

import corvane
from conftest import E2E, SOURCE_DIR, SPIRAL, case_design, case_settings

SCHEMA = json.loads((SOURCE_DIR / "docs" / "results.schema.json").read_text())


def test_json_is_the_programs_document_with_a_target():
    # tests/e2e/views-spiral-all: the spiral with --target-k 0.1.
    fields, _ = case_design("views-spiral-all")
    results = corvane.calculate(corvane.Design(**fields), target_k=0.1)
    text = results.to_json()
    assert text.encode() == (E2E / "views-spiral-all" / "expected.result.json").read_bytes()
    jsonschema.validate(json.loads(text), SCHEMA)
    assert results.target_crossings.K.dtype == np.float32
    assert len(results.target_crossings.elevation_in) >= 1


@pytest.mark.parametrize(
    "case, options",
    [
        ("second-opinion-spiral", dict(second_opinion=True)),
        ("second-opinion-cone", dict(second_opinion=True, former_permittivity=2.5)),
        ("no-pass-negative-step", {}),
    ],
)
def test_json_validates_for_second_opinions_and_runs_without_a_pass(case, options):
    fields, _ = case_design(case)
    results = corvane.calculate(corvane.Design(**fields), case_settings(corvane, case), **options)
    document = json.loads(results.to_json())
    jsonschema.validate(document, SCHEMA)
    if options.get("second_opinion") and results.passes > 0:
        assert results.second_opinion.former_permittivity == options.get("former_permittivity", 1.0)
        assert document["second_opinion"] is not None
    if results.passes <= 0:
        assert results.lp_uH is None and len(results.rows.K) == 0


def test_arrays_hold_the_stored_bits():
    results = corvane.calculate(corvane.Design(**SPIRAL))
    document = json.loads(results.to_json())
    rows = results.rows
    assert (rows.elevation_in.dtype, rows.M_uH.dtype, rows.K.dtype) == (
        np.float32, np.float64, np.float32)
    # The JSON writes each value's shortest digits: read back at its width,
    # they are the arrays' bits.
    assert np.array_equal(rows.K, np.array([r["K"] for r in document["sweep"]], np.float32))
    assert np.array_equal(rows.M_uH, np.array([r["M_uH"] for r in document["sweep"]]))
    assert np.float32(results.lp_uH) == np.float32(document["first_pass"]["lp_uH"])
    operating = results.operating
    assert np.array_equal(operating.fres_kHz,
                          np.array(document["operating"]["fres_kHz"], np.float32))
    assert list(operating.ctoroid_pF) == [0, 5, 10, 15, 20, 25, 30, 35]
    assert operating.lambda_ft is None
    assert results.target_crossings is None and results.second_opinion is None


def test_help_shows_the_docstrings():
    assert "target_k" in corvane.calculate.__doc__
    assert "KeyboardInterrupt" in corvane.calculate.__doc__
    assert "flat_spiral" in corvane.Design.__doc__


def test_without_numpy_the_import_names_the_missing_package():
    hidden = "import sys; sys.modules['numpy'] = None; import corvane"
    done = subprocess.run([sys.executable, "-c", hidden], capture_output=True, text=True,
                          timeout=60)
    assert done.returncode == 1
    last = done.stderr.strip().splitlines()[-1]
    assert last.startswith("ImportError: corvane needs NumPy") and "python3-numpy" in last
