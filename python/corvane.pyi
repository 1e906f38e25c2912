"""Type hints of the module corvane (built from python/corvane.cpp)."""

from typing import Callable, Literal, Optional, Protocol, Union

import numpy as np
import numpy.typing as npt

Value = Union[float, int, str]
Shape = Literal["flat_spiral", "inverted_cone", "solenoid"]

class DesignRefused(ValueError):
    """A design value the dialogue would refuse."""

    field: str
    """The keyword of the value refused."""
    answer: str
    """The value as it was read: its shortest decimal text, or the str given."""
    refusal: str
    """The dialogue's own words."""
    def __init__(self, field: str, answer: str, refusal: str) -> None: ...

class Design:
    """The primary's shape and the answers to the dialogue's questions."""

    shape: Shape
    def __init__(
        self,
        shape: Shape,
        *,
        primary_inner_diameter_in: Value = ...,
        primary_outer_diameter_in: Value = ...,
        primary_height_in: Value = ...,
        primary_turns: Value = ...,
        primary_wire_diameter_in: Value = ...,
        secondary_diameter_in: Value = ...,
        secondary_height_in: Value = ...,
        secondary_turns: Value = ...,
        secondary_wire_diameter_in: Value = ...,
        first_elevation_in: Value = ...,
        last_elevation_in: Value = ...,
    ) -> None: ...
    def __getattr__(self, name: str) -> Value: ...
    @staticmethod
    def from_answers(path: str) -> Design:
        """The design of a dialogue's answers file (as examples/*.answers)."""
    def to_answers(self) -> str:
        """The dialogue's answers file of this design."""
    @staticmethod
    def from_json(text: str) -> Design:
        """The design of a JSON object of the JSON view's `inputs` members."""
    def to_json(self) -> str:
        """The design as the JSON view's `inputs`."""

class Settings:
    """The run settings of tavro.ini."""

    elevation_step_in: Value
    max_top_capacitance_pF: Value
    toroid_table: bool
    lambda_row: bool
    def __init__(
        self,
        *,
        elevation_step_in: Value = 0.5,
        max_top_capacitance_pF: Value = 35.0,
        toroid_table: bool = False,
        lambda_row: bool = False,
    ) -> None: ...

class Rows(Protocol):
    """One entry per elevation."""

    elevation_in: npt.NDArray[np.float32]
    M_uH: npt.NDArray[np.float64]
    K: npt.NDArray[np.float32]

class Operating(Protocol):
    """The operating table: one entry per added top capacitance."""

    ctoroid_pF: npt.NDArray[np.float64]
    fres_kHz: npt.NDArray[np.float32]
    cpri_nF: npt.NDArray[np.float32]
    zpri_ohm: npt.NDArray[np.float32]
    zsec_ohm: npt.NDArray[np.float32]
    qsec: npt.NDArray[np.float32]
    rac_ohm: npt.NDArray[np.float32]
    lambda_ft: Optional[npt.NDArray[np.float32]]

class CheckRows(Protocol):
    elevation_in: npt.NDArray[np.float32]
    M_uH: npt.NDArray[np.float64]
    M_loops_uH: npt.NDArray[np.float64]
    K: npt.NDArray[np.float32]
    K_loops: npt.NDArray[np.float64]

class Capacitance(Protocol):
    pF: float
    unloaded_kHz: float

class SecondOpinion(Protocol):
    lp_uH: float
    lp_loops_uH: float
    ls_uH: float
    rows: CheckRows
    medhurst: Capacitance
    knight_air: Capacitance
    former_permittivity: float
    knight_former: Capacitance

class Tap(Protocol):
    """A primary tap that tunes the tank capacitor, by one inductance model."""

    turns: float
    """From the primary's inner end (spiral, cone) or bottom end (solenoid)."""
    diameter_in: float
    height_in: float
    conductor_in: float
    """The wire from the primary's start to the clip."""
    lp_uH: float
    crossings: int
    monotonic: bool
    at_step: bool

class TankRange(Protocol):
    """The tanks this primary can tune, when no tap tunes the one given."""

    shortest_tap_turns: float
    lp_shortest_tap_uH: float
    lp_whole_uH: float
    smallest_tank_nF: float
    largest_tank_nF: float

class SuggestedPrimary(Protocol):
    """The primary of the same shape and pitch, more turns, that would tune the tank."""

    turns: float
    outer_diameter_in: Optional[float]
    """Spiral and cone; None for a solenoid."""
    height_in: Optional[float]
    """Solenoid and cone; None for a spiral."""
    lp_uH: float

class Tuning(Protocol):
    """The topload, the secondary's resonance with it and the primary tap."""

    toroid: Optional[tuple[float, float]]
    topload_formula_pF: float
    topload_exact_pF: Optional[float]
    ctot_pF: float
    fres_kHz: float
    cpri_nF: float
    zpri_ohm: float
    zsec_ohm: float
    qsec: float
    rac_ohm: float
    lambda_ft: float
    tank_nF: Optional[float]
    lp_tuning_uH: Optional[float]
    tap: Optional[Tap]
    tap_loops: Optional[Tap]
    cannot_tune: Optional[TankRange]
    suggested_primary: Optional[SuggestedPrimary]
    coupling_at_tap: Optional[Rows]
    target_crossings_at_tap: Optional[Rows]

class InSitu(Protocol):
    """The resonator in place: its capacitances and Fres by its field."""

    problem: Optional[str]
    topload_pF: Optional[float]
    secondary_pF: Optional[float]
    secondary_alone_pF: Optional[float]
    total_pF: Optional[float]
    fres_kHz: Optional[float]
    report_ctot_pF: float
    report_fres_kHz: float
    tank_nF: Optional[float]
    lp_tuning_uH: Optional[float]
    tap: Optional[Tap]
    tap_loops: Optional[Tap]
    suggested_primary: Optional[SuggestedPrimary]

class Answer(Protocol):
    """Where to tap and where to set the secondary: the console's last line."""

    tap_turns: float
    tap_diameter_in: Optional[float]
    """Spiral and cone; None for a solenoid."""
    tap_height_in: Optional[float]
    """Solenoid and cone; None for a spiral."""
    tap_by: Literal["in place", "loops", "formula"]
    elevation_in: Optional[float]
    """The highest elevation at the tap where K equals target_k; None without it."""
    target_k: Optional[float]
    fres_kHz: float

class TuningWarning(Protocol):
    kind: str
    message: str

class Message(Protocol):
    source: Literal["primary_inductance", "secondary_inductance"]
    x: float
    text: str

class FiringCircuit:
    tap_by: str
    Lp_uH: float
    Cp_nF: float
    Rp_ohm: float
    conductor_ohm: float
    gap_ohm: float
    Ls_uH: float
    Cs_pF: float
    Cs_in_place: bool
    Rs_ohm: float
    Fres_kHz: float

class FiringRows:
    elevation_in: npt.NDArray[np.float32]
    M_uH: npt.NDArray[np.float64]
    K: npt.NDArray[np.float32]
    F1_kHz: npt.NDArray[np.float64]
    F2_kHz: npt.NDArray[np.float64]
    notch_us: npt.NDArray[np.float64]
    notch_half_cycles: npt.NDArray[np.float64]
    measured_k: npt.NDArray[np.float64]

class CompleteTransfer:
    a: int
    b: int
    k: float
    elevation_in: float
    K_there: float
    notch_us: float

class Bang:
    elevation_in: float
    M_uH: float
    K: float
    tank_kV: float
    energy_J: float
    peak_primary_A: float
    ideal_peak_secondary_kV: float
    peak_secondary_kV: float
    peak_time_us: float
    notch_us: float
    quench_us: Optional[float]
    end_us: float
    sample_rate_MHz: float
    t_us: npt.NDArray[np.float64]
    primary_A: npt.NDArray[np.float64]
    secondary_kV: npt.NDArray[np.float64]

class Drive:
    elevation_in: float
    M_uH: float
    K: float
    bus_V: float
    on_us: float
    mode: str
    end_us: float
    cut: bool
    switchings: int
    switching_kHz: float
    peak_primary_A: float
    peak_tank_kV: float
    rms_tank_A: float
    secondary_kV_at_end: float
    sample_rate_MHz: float
    t_us: npt.NDArray[np.float64]
    primary_A: npt.NDArray[np.float64]
    secondary_kV: npt.NDArray[np.float64]

class MeasuredModes:
    F1_kHz: float
    F2_kHz: float
    k: float
    elevations_in: npt.NDArray[np.float32]
    elevation_set_in: Optional[float]

class Firing:
    """The coil fired at its tap (the JSON's firing)."""

    circuit: FiringCircuit
    rows: FiringRows
    complete_transfer: list[CompleteTransfer]
    bang: Optional[Bang]
    drive: Optional[Drive]
    measured_modes: Optional[MeasuredModes]

class Results:
    """The results of one run."""

    lp_uH: Optional[float]
    ls_uH: Optional[float]
    figure_of_merit: Optional[float]
    primary_wire_length_cm: Optional[float]
    secondary_wire_length_cm: Optional[float]
    primary_wire_length_ft: Optional[float]
    secondary_wire_length_ft: Optional[float]
    secondary_wire_gauge_awg: Optional[int]
    dc_resistance_ohm: Optional[float]
    self_capacitance_pF: Optional[float]
    elevation_step_used_in: float
    passes: int
    rows: Rows
    operating: Operating
    target_crossings: Optional[Rows]
    second_opinion: Optional[SecondOpinion]
    tuning: Optional[Tuning]
    in_situ: Optional[InSitu]
    answer: Optional[Answer]
    firing: Optional[Firing]
    warnings: list[TuningWarning]
    messages: list[Message]
    def to_json(self) -> str: ...
    def results_file_bytes(self) -> bytes: ...
    def console_bytes(self, *, file_name_asked: bool = False) -> bytes: ...
    # The first names of the two above.
    def results_file_text(self) -> bytes: ...
    def console_text(self, *, file_name_asked: bool = False) -> bytes: ...

def calculate(
    design: Design,
    settings: Optional[Settings] = None,
    *,
    threads: Optional[int] = None,
    target_k: Optional[float] = None,
    second_opinion: bool = False,
    former_permittivity: float = 1.0,
    toroid: Optional[tuple[float, float]] = None,
    top_capacitance_pF: Optional[float] = None,
    tank_capacitance_nF: Optional[float] = None,
    tank_voltage_kV: Optional[float] = None,
    drive: Optional[tuple[float, float]] = None,
    gap_resistance_ohm: Optional[float] = None,
    fire_elevation_in: Optional[float] = None,
    quench: Optional[str] = None,
    drive_mode: Optional[str] = None,
    measured_modes: Optional[tuple[float, float]] = None,
    progress: Optional[Callable[[int, int, float], object]] = None,
    in_situ: bool = False,
    lead_length_in: Optional[float] = None,
    lead_diameter_in: Optional[float] = None,
    **placement: object,
) -> Results:
    """Runs the design: sweep, first pass, operating table, tuning (help() for more)."""
