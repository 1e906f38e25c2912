"""A value the dialogue refuses raises DesignRefused, naming the value's
keyword and carrying the dialogue's own words; the console program, given
the same answer, writes the same words."""

import math

import pytest

import corvane
from conftest import ORDER, SPIRAL, run_program

SOLENOID = dict(
    shape="solenoid", primary_inner_diameter_in=12, primary_height_in=4, primary_turns=6,
    primary_wire_diameter_in=0.25, secondary_diameter_in=4.5, secondary_height_in=20,
    secondary_turns=300, secondary_wire_diameter_in=0.0179, first_elevation_in=4,
    last_elevation_in=-2)
CONE = dict(
    shape="inverted_cone", primary_inner_diameter_in=6, primary_outer_diameter_in=30,
    primary_turns=12, primary_height_in=6, primary_wire_diameter_in=0.25,
    secondary_diameter_in=6.5, secondary_height_in=26, secondary_turns=1100,
    secondary_wire_diameter_in=0.0126, first_elevation_in=-2, last_elevation_in=2)
TINY_STEP = 1e-6  # inches: the last elevation below is too many steps away

TOO_LARGE = "That value is too large to compute with: enter a smaller value."
NOT_READ = 'not a number: type a plain number such as 0.25 or 8, at most 3.4E38 in size: "{}"'

# (design, keyword, value, the dialogue's words). The secondary's wire
# diameter has no entry: no value the reader takes leaves its results
# undefined.
REFUSALS = [
    (SOLENOID, "primary_inner_diameter_in", 0,
     "A diameter of 0 leaves the winding no circumference: enter a diameter other than 0."),
    (SOLENOID, "primary_height_in", 0,
     "With this height the solenoid's inductance is 0, negative or undefined: enter a positive"
     " height."),
    (SOLENOID, "primary_turns", 0, "The primary needs turns: enter a number other than 0."),
    (SOLENOID, "primary_turns", 9000,
     "The primary is cut into at most 8,190 pieces: enter fewer than 8,191 turns."),
    (SPIRAL, "primary_inner_diameter_in", 2e38, TOO_LARGE),
    (SPIRAL, "primary_outer_diameter_in", 5,
     "The outer diameter must be larger than the inner diameter: enter a larger outer"
     " diameter."),
    (SPIRAL, "primary_turns", 0,
     "A cone or spiral primary needs a positive number of turns: enter a number above 0."),
    (CONE, "primary_height_in", 0,
     "With this outer turn height the cone has no defined inductance: enter a height other"
     " than 0 (negative only with a negative mean diameter)."),
    (SPIRAL, "primary_wire_diameter_in", 0,
     "The wire diameter must be above 0: enter a positive diameter."),
    (SPIRAL, "secondary_diameter_in", 0,
     "The secondary diameter must be above 0: enter a positive diameter."),
    (SPIRAL, "secondary_height_in", -20,
     "The secondary height must be above 0: enter a positive height."),
    (SPIRAL, "secondary_turns", 0, "The secondary needs turns: enter a number other than 0."),
    (SPIRAL, "first_elevation_in", -2e38, TOO_LARGE),
    (SPIRAL, "last_elevation_in", 1e30,
     "With this step that is more elevations than can be counted: enter a last elevation"
     " nearer the first."),
]

# Values the console's reader does not take: its reason, as the program
# writes it on standard error before it ends the run.
NOT_NUMBERS = [
    ("primary_turns", "15x", NOT_READ.format("15x")),
    ("primary_turns", math.nan, NOT_READ.format("nan")),
    ("secondary_turns", math.inf, NOT_READ.format("inf")),
    ("secondary_height_in", 1e39, NOT_READ.format("1e+39")),
]


def refusal_of(fields, settings=None):
    with pytest.raises(corvane.DesignRefused) as refused:
        corvane.calculate(corvane.Design(**fields), settings)
    assert isinstance(refused.value, ValueError)
    return refused.value


def program_input(fields, keyword, text):
    """The console's input up to and including `text` for `keyword`."""
    number = {"solenoid": "1", "inverted_cone": "2", "flat_spiral": "3"}[fields["shape"]]
    lines = [number]
    for name in ORDER[fields["shape"]]:
        lines.append(text if name == keyword else repr(float(fields[name])))
        if name == keyword:
            break
    return "\n".join(lines) + "\n"


@pytest.mark.parametrize("base, keyword, value, words", REFUSALS,
                         ids=[f"{r[0]['shape']}-{r[1]}" for r in REFUSALS])
def test_refused_with_the_dialogues_words(base, keyword, value, words, tmp_path):
    fields = {**base, keyword: value}
    tiny = keyword == "last_elevation_in"
    refused = refusal_of(fields, corvane.Settings(elevation_step_in=TINY_STEP) if tiny else None)
    assert (refused.field, refused.refusal) == (keyword, words)
    assert str(refused) == f"{keyword}: {words}"
    # The program refuses the same answer with the same record, then asks
    # again and meets the end of its input.
    settings_file = b"0.000001\r\n35.0\r\n0\r\n0\r\n" if tiny else None
    status, console, _ = run_program(program_input(fields, keyword, refused.answer), ["r.dat"],
                                     tmp_path, settings_file)
    assert status == 1
    assert words.encode() in console.split(b"\r\n")


@pytest.mark.parametrize("keyword, value, reason", NOT_NUMBERS, ids=[r[2] for r in NOT_NUMBERS])
def test_not_a_number_carries_the_readers_reason(keyword, value, reason, tmp_path):
    refused = refusal_of({**SPIRAL, keyword: value})
    assert (refused.field, refused.refusal) == (keyword, reason)
    status, _, err = run_program(program_input(SPIRAL, keyword, refused.answer), ["r.dat"],
                                 tmp_path)
    assert status == 1 and err.decode().splitlines()[-1] == "- " + reason


def test_a_text_holding_a_line_end_is_refused():
    # The console would read "0.0179\n3" as its first line, 0.0179, alone.
    for text in ["0.0179\n3", "0.0179\r\n", "\n0.0179"]:
        refused = refusal_of({**SPIRAL, "secondary_wire_diameter_in": text})
        assert refused.field == "secondary_wire_diameter_in" and refused.answer == text
        assert refused.refusal == "one value a field: the text holds a line end"
    assert refusal_of(SPIRAL, corvane.Settings(elevation_step_in="1\n2")).field == \
        "elevation_step_in"


def test_a_blank_text_is_refused():
    assert refusal_of({**SPIRAL, "primary_turns": "  "}).refusal == "Enter a value."


@pytest.mark.parametrize(
    "settings, keyword, words",
    [
        (dict(elevation_step_in=0), "elevation_step_in",
         "An elevation step of 0 cannot move the secondary: enter a step other than 0."),
        (dict(max_top_capacitance_pF="abc"), "max_top_capacitance_pF", NOT_READ.format("abc")),
    ],
)
def test_settings_refused(settings, keyword, words):
    refused = refusal_of(SPIRAL, corvane.Settings(**settings))
    assert (refused.field, refused.refusal) == (keyword, words)


@pytest.mark.parametrize(
    "options, message",
    [
        (dict(threads=0), "invalid number of threads: '0' (a positive whole number is needed)"),
        (dict(target_k=1.5),
         "invalid target coupling: '1.5' (a number greater than 0 and less than 1 is needed)"),
        (dict(former_permittivity=0.5),
         "invalid former permittivity: '0.5' (a number from 1 to 100 is needed)"),
    ],
)
def test_options_refused_as_the_command_line_refuses_them(options, message):
    with pytest.raises(ValueError, match="^" + message.replace("(", r"\(").replace(")", r"\)")):
        corvane.calculate(corvane.Design(**SPIRAL), **options)


@pytest.mark.parametrize(
    "fields, error",
    [
        ({**SPIRAL, "primary_height_in": 1}, "unexpected keyword argument 'primary_height_in'"),
        ({k: v for k, v in SPIRAL.items() if k != "secondary_turns"}, "needs secondary_turns"),
        ({**SPIRAL, "shape": "toroid"}, "unknown shape 'toroid'"),
        ({**SPIRAL, "primary_turns": True}, "primary_turns must be a number or a str, not bool"),
    ],
)
def test_a_design_that_is_not_one_is_a_type_or_value_error(fields, error):
    with pytest.raises((TypeError, ValueError), match=error):
        corvane.calculate(corvane.Design(**fields))
