#!/usr/bin/env python3
"""Checks the data views that the end-to-end cases expect a run to leave.

    check_views.py SCHEMA CASE_DIR...

Every case folder's expected.*.json must validate against the JSON Schema;
its sweep rows must equal the rows of the case's expected CSV, number for
number, and read back as 32-bit reals to themselves. Every expected.*.svg
must be well-formed XML in the SVG namespace, version 1.1, with one mark per
row of the sweep (undefined values unmarked) at a position that follows the
data: x a straight-line map of the elevation, y one of K, and the same y,
read on the M axis's ticks, the row's M.
"""
import csv
import glob
import json
import math
import os
import struct
import sys

import jsonschema
from lxml import etree

SVG = "{http://www.w3.org/2000/svg}"


def as_float32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def is_shortest_float32(x):
    """x, read as a 32-bit real, needs all the digits of its shortest text:
    one digit fewer reads as another 32-bit real."""
    digits = len(repr(x).split("e")[0].replace("-", "").replace(".", "").strip("0"))
    if digits > 9:
        return False
    if digits <= 1:
        return True
    return as_float32(float(f"{as_float32(x):.{digits - 2}e}")) != as_float32(x)


def number(text):
    return float(text) if text != "" else None


def read_csv(path):
    with open(path, newline="") as f:
        raw = f.read()
    assert raw.endswith("\r\n"), f"{path}: lines must end in CR LF"
    assert "\n" not in raw.replace("\r\n", ""), f"{path}: bare line feed"
    rows = list(csv.reader(raw.splitlines()))
    assert rows[0] == ["elevation_in", "M_uH", "K"], f"{path}: header {rows[0]}"
    for row in rows[1:]:
        assert len(row) == 3, f"{path}: row {row}"
    return [tuple(number(v) for v in row) for row in rows[1:]]


def check_linear(pairs, what):
    """pairs of (value, pixel): the pixels must be one straight-line map."""
    pairs = [p for p in pairs if p[0] is not None]
    values = sorted({v for v, _ in pairs})
    if len(values) < 2:
        return
    lo, hi = values[0], values[-1]
    p_lo = [p for v, p in pairs if v == lo][0]
    p_hi = [p for v, p in pairs if v == hi][0]
    assert p_lo != p_hi, f"{what}: no spread"
    for v, p in pairs:
        expected = p_lo + (v - lo) / (hi - lo) * (p_hi - p_lo)
        assert abs(p - expected) <= 0.02, f"{what}: {v} at {p}, expected {expected}"


def check_svg(path, rows, target):
    tree = etree.parse(path, etree.XMLParser(resolve_entities=False, no_network=True))
    root = tree.getroot()
    assert root.tag == SVG + "svg" and root.get("version") == "1.1", f"{path}: not SVG 1.1"
    assert tree.docinfo.public_id == "-//W3C//DTD SVG 1.1//EN", f"{path}: doctype"
    assert root.get("width") == "800" and root.get("height") == "500"
    title = root.find(f"{SVG}title")
    assert title is not None and "primary" in title.text, f"{path}: title"
    k_marks = root.findall(f".//{SVG}circle[@class='k-point']")
    m_marks = root.findall(f".//{SVG}rect[@class='m-point']")
    m_ticks = [(float(t.text), float(t.get("y")) - 4.5)
               for t in root.findall(f".//{SVG}text[@class='m-tick']")]
    assert len(m_ticks) >= 2, f"{path}: M axis without ticks"
    check_linear(m_ticks, f"{path}: M axis")
    (m0, y0), (m1, y1) = m_ticks[0], m_ticks[-1]
    m_at = lambda m: y0 + (m - m0) / (m1 - m0) * (y1 - y0)

    k_rows = [r for r in rows if r[2] is not None]
    if k_rows:
        # One curve: each K mark, read on the M axis, stands at its row's M.
        assert not m_marks, f"{path}: M marked apart from K"
        assert len(k_marks) == len(k_rows), f"{path}: {len(k_marks)} K marks, {len(k_rows)} rows"
        xy = [(float(c.get("cx")), float(c.get("cy"))) for c in k_marks]
        check_linear([(r[0], x) for r, (x, _) in zip(k_rows, xy)], f"{path}: x of elevation")
        check_linear([(r[2], y) for r, (_, y) in zip(k_rows, xy)], f"{path}: y of K")
        for r, (_, y) in zip(k_rows, xy):
            assert abs(m_at(r[1]) - y) <= 0.05, f"{path}: M {r[1]} at {y}, axis says {m_at(r[1])}"
        top = min(range(len(k_rows)), key=lambda i: xy[i][1])
        assert k_rows[top][2] == max(r[2] for r in k_rows), f"{path}: K upside down"
    else:
        m_rows = [r for r in rows if r[1] is not None]
        assert len(m_marks) == len(m_rows), f"{path}: {len(m_marks)} M marks, {len(m_rows)} rows"
        xy = [(float(r.get("x")) + 3, float(r.get("y")) + 3) for r in m_marks]
        check_linear([(r[0], x) for r, (x, _) in zip(m_rows, xy)], f"{path}: x of elevation")
        for r, (_, y) in zip(m_rows, xy):
            assert abs(m_at(r[1]) - y) <= 0.05, f"{path}: M {r[1]} at {y}"

    crossings = root.findall(f".//{SVG}path[@class='crossing']")
    if target is None:
        assert not crossings and root.find(f".//{SVG}g[@class='target']") is None, \
            f"{path}: target marked though none was asked for"
    else:
        assert len(crossings) == len(target["crossings"]), f"{path}: crossing marks"


def check_firing_svg(path, firing):
    """A firing plot: one panel per waveform the JSON holds, its waveform's
    points a straight-line map of the JSON's instants and values (read on the
    panel's ticks), and the notch and the quench drawn where the JSON has
    them. Without a firing, no panel and a sentence saying so."""
    tree = etree.parse(path, etree.XMLParser(resolve_entities=False, no_network=True))
    root = tree.getroot()
    assert root.tag == SVG + "svg" and root.get("version") == "1.1", f"{path}: not SVG 1.1"
    assert tree.docinfo.public_id == "-//W3C//DTD SVG 1.1//EN", f"{path}: doctype"
    panels = {g.get("data-quantity"): g for g in root.findall(f".//{SVG}g[@class='panel']")}
    if firing is None:
        assert not panels and "nothing was fired" in etree.tostring(root, encoding=str)
        return
    expected = []
    if firing["bang"]:
        expected += [("bang-primary-A", firing["bang"], "primary_A"),
                     ("bang-secondary-kV", firing["bang"], "secondary_kV")]
    if firing["drive"]:
        expected += [("drive-primary-A", firing["drive"], "primary_A"),
                     ("drive-secondary-kV", firing["drive"], "secondary_kV")]
    assert sorted(panels) == sorted(q for q, _, _ in expected), f"{path}: panels {sorted(panels)}"
    for quantity, member, key in expected:
        g = panels[quantity]
        where = f"{path}: {quantity}"
        t_ticks = [(float(t.text), float(t.get("x"))) for t in g.findall(f"{SVG}text[@class='t-tick']")]
        y_ticks = [(float(t.text), float(t.get("y")) - 4.5)
                   for t in g.findall(f"{SVG}text[@class='y-tick']")]
        check_linear(t_ticks, f"{where}: time axis")
        check_linear(y_ticks, f"{where}: value axis")
        (t0, x0), (t1, x1) = t_ticks[0], t_ticks[-1]
        (v0, y0), (v1, y1) = y_ticks[0], y_ticks[-1]
        x_at = lambda t: x0 + (t - t0) / (t1 - t0) * (x1 - x0)
        y_at = lambda v: y0 + (v - v0) / (v1 - v0) * (y1 - y0)
        points = [tuple(map(float, p.split(",")))
                  for p in g.find(f"{SVG}polyline[@class='waveform']").get("points").split()]
        ts, vs = member["t_us"], member[key]
        assert 0 < len(points) <= len(ts), f"{where}: {len(points)} points"
        for (x, y), t, v in zip(points, ts, vs):
            assert abs(x - x_at(t)) <= 0.02 and abs(y - y_at(v)) <= 0.05, \
                f"{where}: point ({x}, {y}) for t {t}, value {v}"
        assert len(g.findall(f"{SVG}polyline[@class='envelope']")) == 2, f"{where}: envelopes"
        for cls, at in (("notch", member.get("notch_us")), ("quench", member.get("quench_us"))):
            lines = g.findall(f"{SVG}line[@class='{cls}']")
            if quantity.startswith("drive") or at is None or at > t1:
                assert not lines, f"{where}: {cls} drawn"
                continue
            assert len(lines) == 1 and abs(float(lines[0].get("x1")) - x_at(at)) <= 0.02, \
                f"{where}: {cls} not at {at} us"


def check_answer(path, document, console):
    """The answer names the leading tap of the blocks (in place, else the
    tuning's; the loops' for a cone), the resonance it was found at and the
    highest of the target's elevations at that tap; the console's answer line
    shows the same figures."""
    answer = document.get("answer")
    if answer is None:
        return
    cone = document["inputs"]["coil_type"] == 2
    solenoid = document["inputs"]["coil_type"] == 1
    block = document["in_situ"] if answer["tap_by"] == "in place" else document["tuning"]
    assert answer["tap_by"] == "in place" or answer["tap_by"] == ("loops" if cone else "formula")
    tap = block["tap"]["loops" if cone else "formula"]
    fres = block["Fres_kHz"] if answer["tap_by"] == "in place" else block["resonance"]["Fres_kHz"]
    assert answer["tap_turns"] == tap["turns"], f"{path}: answer's turns"
    assert answer.get("tap_diameter_in", tap["diameter_in"]) == tap["diameter_in"]
    assert answer.get("tap_height_in", tap["height_in"]) == tap["height_in"]
    assert answer["Fres_kHz"] == fres, f"{path}: answer's Fres"
    target = document["tuning"]["target_k_at_tap"]
    crossings = [c["elevation_in"] for c in target["crossings"]] if target else []
    assert answer["elevation_in"] == (max(crossings) if crossings else None), f"{path}: elevation"
    place = (f"{answer['tap_height_in']:.3f} in up the winding" if solenoid
             else f"{answer['tap_diameter_in']:.3f} in across")
    line = f"Tap at {answer['tap_turns']:.3f} turns ({place})"
    if target:
        k = f"K = {answer['target_K']:.4f}"
        line += (f", set the secondary's base at {answer['elevation_in']:.3f} in for {k}"
                 if crossings else f"; {k} is not reached at this tap")
    line += f"; Fres {fres:.1f} kHz"
    if console is not None:
        assert line in console.splitlines(), f"{path}: no answer line '{line}'"


def check_case(schema, case):
    # A failed run's expected view files are the earlier ones it left alone.
    with open(os.path.join(case, "expected.status")) as f:
        if f.read().strip() != "0":
            return 0
    jsons = glob.glob(os.path.join(case, "expected.*.json"))
    csvs = glob.glob(os.path.join(case, "expected.*.csv"))
    svgs = glob.glob(os.path.join(case, "expected.*.svg"))
    rows = read_csv(csvs[0]) if csvs else None
    target = None
    firing = None
    for path in jsons:
        with open(path) as f:
            document = json.load(f)
        jsonschema.validate(document, schema, cls=jsonschema.Draft202012Validator)
        sweep = [(r["elevation_in"], r["M_uH"], r["K"]) for r in document["sweep"]]
        for e, _, k in sweep:
            for v in (e, k):
                assert v is None or is_shortest_float32(v), f"{path}: {v} is no float's shortest form"
        if rows is not None:
            assert sweep == rows, f"{path}: sweep rows differ from the CSV"
        rows = sweep if rows is None else rows
        target = document.get("target_k")
        firing = document.get("firing")
        console_path = os.path.join(case, "expected.console")
        console = open(console_path).read() if os.path.exists(console_path) else None
        check_answer(path, document, console)
    for path in svgs:
        if etree.parse(path).getroot().get("class") == "firing":
            check_firing_svg(path, firing)
            continue
        assert rows is not None, f"{path}: no CSV or JSON to check the plot against"
        check_svg(path, rows, target)
    return len(jsons) + len(csvs) + len(svgs)


def main():
    with open(sys.argv[1]) as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    checked = 0
    for case in sys.argv[2:]:
        try:
            checked += check_case(schema, case)
        except (AssertionError, jsonschema.ValidationError, etree.XMLSyntaxError) as e:
            print(f"{os.path.basename(case)}: {e}")
            return 1
    if checked == 0:
        print("no view files to check")
        return 1
    print(f"{checked} view files checked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
