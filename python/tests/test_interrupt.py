"""Ctrl-C during a long sweep: KeyboardInterrupt at the sweep's next report
of its progress, and the interpreter goes on as before. An exception of the progress callback stops
the sweep the same way."""

import os
import signal
import threading
import time

import pytest

import corvane
from conftest import SPIRAL

# About ten seconds of sums on four threads: 201 passes of a 5,000-turn
# secondary.
LONG = corvane.Design(**{**SPIRAL, "secondary_turns": 5000, "last_elevation_in": 100})
# One pass of about two seconds on one thread.
ONE_LONG_PASS = corvane.Design(
    **{**SPIRAL, "primary_turns": 40, "secondary_turns": 24000, "last_elevation_in": 0})


def interrupt_after(seconds, sent):
    def send():
        sent.append(time.monotonic())
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(seconds, send)
    timer.start()
    return timer


@pytest.mark.parametrize(
    "design, threads, passes", [(LONG, 4, 201), (ONE_LONG_PASS, 1, 1)], ids=["sweep", "pass"])
def test_ctrl_c_stops_a_long_sweep_and_leaves_the_interpreter_usable(design, threads, passes):
    before = corvane.calculate(corvane.Design(**SPIRAL))
    sent, seen = [], []
    timer = interrupt_after(0.5, sent)
    try:
        with pytest.raises(KeyboardInterrupt):
            corvane.calculate(design, threads=threads,
                              progress=lambda p, n, s: seen.append((p, s, time.monotonic())))
    finally:
        timer.cancel()
    # The sweep reports between two chunks of its sum; the first report after
    # the signal stops it instead, however long the chunks take on a busy
    # machine. One report may come between the timer's note and its signal.
    assert sent and len([t for _, _, t in seen if t > sent[0]]) <= 1
    # Stopped before the end: within the sweep, or within its one pass.
    assert seen[-1][0] < passes or seen[-1][1] < 0.9
    after = corvane.calculate(corvane.Design(**SPIRAL))
    assert after.results_file_bytes() == before.results_file_bytes()


def test_an_exception_of_progress_stops_the_sweep():
    class Enough(Exception):
        pass

    def progress(number, passes, share):
        if number == 3:
            raise Enough

    with pytest.raises(Enough):
        corvane.calculate(LONG, threads=4, progress=progress)


def test_the_gil_is_released_during_the_sum():
    ticks = []
    stop = threading.Event()

    def tick():
        while not stop.is_set():
            ticks.append(time.monotonic())
            time.sleep(0.01)

    ticker = threading.Thread(target=tick)
    ticker.start()
    try:
        start = time.monotonic()
        corvane.calculate(corvane.Design(**{**SPIRAL, "secondary_turns": 2000}), threads=1)
        run = time.monotonic() - start
    finally:
        stop.set()
        ticker.join()
    # The other thread ran all along: no gap near the length of the run (a
    # share of it, so that a loaded machine's slower run is held to its own
    # length).
    assert len(ticks) > 10 and max(b - a for a, b in zip(ticks, ticks[1:])) < run / 2
