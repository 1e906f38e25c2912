"""The reference runs (their copies in tests/e2e) through the module: the
results file's bytes and the console's bytes of the program."""

import pytest

import corvane
from conftest import E2E, case_design, case_settings, run_program

COMPLETE = ["spiral-worked-example", "cone-table-and-lambda", "solenoid-descending-prompted-name"]


@pytest.mark.parametrize("case", COMPLETE)
@pytest.mark.parametrize("as_numbers", [True, False], ids=["numbers", "texts"])
def test_same_bytes_as_the_program(case, as_numbers):
    fields, rest = case_design(case, as_numbers)
    args = (E2E / case / "args").read_text().split()
    results = corvane.calculate(corvane.Design(**fields), case_settings(corvane, case))
    name = args[0] if args else rest[0]
    assert results.results_file_bytes() == (E2E / case / f"expected.{name}").read_bytes()
    console = results.console_bytes(file_name_asked=not args)
    assert console == (E2E / case / "expected.console").read_bytes()
    # The first names of the two stay for the scripts that use them.
    assert results.results_file_text() == results.results_file_bytes()
    assert results.console_text(file_name_asked=not args) == console


def test_a_bad_answer_is_refused_with_the_readers_reason(tmp_path):
    # "15x" ends the program's run with a run-time error; the module refuses
    # it, with the reason the program gives on standard error.
    case = "bad-answer-ends-run"
    stdin = (E2E / case / "stdin").read_text()
    fields = dict(case_design("spiral-worked-example")[0])
    fields["primary_outer_diameter_in"] = "15x"
    with pytest.raises(corvane.DesignRefused) as refused:
        corvane.calculate(corvane.Design(**fields))
    assert refused.value.field == "primary_outer_diameter_in"
    assert refused.value.answer == "15x"
    status, _, err = run_program(stdin, ["out.txt"], tmp_path)
    assert status == 1
    reason = [line[2:] for line in err.decode().splitlines() if line.startswith("- ")]
    assert reason == [refused.value.refusal]
    assert not (tmp_path / "out.txt").exists()


# More cases of tests/e2e, with the options their command lines give.
WITH_OPTIONS = [
    ("views-spiral-all", "result.dat", dict(target_k=0.1)),
    ("second-opinion-spiral", "result.dat", dict(second_opinion=True)),
    ("second-opinion-cone", "result.dat", dict(second_opinion=True, former_permittivity=2.5)),
    ("second-opinion-solenoid", "result.dat", dict(second_opinion=True, former_permittivity=4)),
    ("second-opinion-no-pass", None, dict(second_opinion=True)),
    ("no-pass-negative-step", None, {}),
    ("solenoid-range-message-single-elevation", None, {}),
]


@pytest.mark.parametrize("case, name, options", WITH_OPTIONS, ids=[c[0] for c in WITH_OPTIONS])
def test_same_bytes_with_options(case, name, options):
    fields, _ = case_design(case)
    args = (E2E / case / "args").read_text().split()
    name = name or args[-1]
    results = corvane.calculate(corvane.Design(**fields), case_settings(corvane, case), **options)
    assert results.results_file_bytes() == (E2E / case / f"expected.{name}").read_bytes()
    assert results.console_bytes() == (E2E / case / "expected.console").read_bytes()
