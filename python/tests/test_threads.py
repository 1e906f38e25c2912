"""The sum on one thread and on eight gives the same bits."""

import numpy as np

import corvane
from conftest import SPIRAL


def test_one_and_eight_threads_give_the_same_arrays():
    design = corvane.Design(**{**SPIRAL, "secondary_turns": 600, "last_elevation_in": 4})
    one, eight = (corvane.calculate(design, threads=n, target_k=0.2) for n in (1, 8))
    for name in ("elevation_in", "M_uH", "K"):
        a, b = getattr(one.rows, name), getattr(eight.rows, name)
        assert a.dtype == b.dtype and a.tobytes() == b.tobytes()
        assert getattr(one.target_crossings, name).tobytes() == \
            getattr(eight.target_crossings, name).tobytes()
    assert one.operating.fres_kHz.tobytes() == eight.operating.fres_kHz.tobytes()
    assert one.results_file_bytes() == eight.results_file_bytes()
    assert one.to_json() == eight.to_json()


def test_progress_is_told_of_every_pass():
    calls = []
    results = corvane.calculate(corvane.Design(**SPIRAL), threads=2,
                                progress=lambda *call: calls.append(call))
    passes = results.passes
    starts = [call for call in calls if call[2] == 0.0]
    assert starts == [(p, passes, 0.0) for p in range(1, passes + 1)]
    assert all(0.0 <= share <= 1.0 and total == passes for _, total, share in calls)
    assert np.all(np.diff([p + s for p, _, s in calls]) >= 0)
