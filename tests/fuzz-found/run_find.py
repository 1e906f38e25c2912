#!/usr/bin/env python3
"""Runs the real program on one kept fuzz find and checks how it ends.

    run_find.py PROGRAM FIND WORK_DIR

A find is one text file: lines of directives, then the line `stdin` and,
after it, every byte of standard input. Directives (lines starting with `#`
are comments):

    arg VALUE          one argument, in order (VALUE is the rest of the line)
    status N           the exit status the run must end with
    mkfifo NAME        a FIFO of that name in the working directory first
    console TEXT       standard output must hold this whole line (its CR dropped)
    stderr TEXT        standard error must hold this whole line
    file NAME TEXT     the file NAME the run leaves must hold TEXT

Whatever the find, the run must end within its time (a hang is a failure),
standard error must hold no sanitizer report, and no temporary file of the
run may be left.
"""

import os
import subprocess
import sys

TIMEOUT_SECONDS = 120


def parse(path):
    with open(path, "rb") as f:
        data = f.read()
    head, separator, stdin = data.partition(b"\nstdin\n")
    if not separator:
        sys.exit(f"{path}: no line 'stdin' before the input")
    find = {"args": [], "status": None, "fifos": [], "console": [], "stderr": [], "files": []}
    for line in head.decode("utf-8").split("\n"):
        if not line or line.startswith("#"):
            continue
        word, _, rest = line.partition(" ")
        if word == "arg":
            find["args"].append(rest)
        elif word == "status":
            find["status"] = int(rest)
        elif word == "mkfifo":
            find["fifos"].append(rest)
        elif word in ("console", "stderr"):
            find[word].append(rest)
        elif word == "file":
            name, _, text = rest.partition(" ")
            find["files"].append((name, text))
        else:
            sys.exit(f"{path}: unknown directive {line!r}")
    if find["status"] is None:
        sys.exit(f"{path}: no 'status' line")
    return find, stdin


def main():
    program, path, work = sys.argv[1:4]
    find, stdin = parse(path)
    subprocess.run(["rm", "-rf", work], check=True)
    os.makedirs(work)
    for name in find["fifos"]:
        os.mkfifo(os.path.join(work, name))
    try:
        run = subprocess.run([program] + find["args"], input=stdin, cwd=work,
                             capture_output=True, timeout=TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        sys.exit(f"{path}: still running after {TIMEOUT_SECONDS} s")
    failures = []
    if run.returncode != find["status"]:
        failures.append(f"exit status {run.returncode}, expected {find['status']}")
    out = run.stdout.decode("utf-8", "replace")
    err = run.stderr.decode("utf-8", "replace")
    for marker in ("runtime error:", "Sanitizer", "==ERROR"):
        if marker in err:
            failures.append(f"a sanitizer report on standard error:\n{err}")
            break
    for text, lines, what in [(out, find["console"], "standard output"),
                              (err, find["stderr"], "standard error")]:
        for line in lines:
            if line not in text.replace("\r\n", "\n").split("\n"):
                failures.append(f"{what} lacks the line {line!r}")
    for name, text in find["files"]:
        try:
            with open(os.path.join(work, name), encoding="utf-8") as f:
                if text not in f.read():
                    failures.append(f"file {name} lacks {text!r}")
        except OSError as e:
            failures.append(f"file {name}: {e}")
    left = [n for n in os.listdir(work) if ".tmp-" in n]
    if left:
        failures.append(f"temporary files left: {left}")
    if failures:
        print(out)
        print(err, file=sys.stderr)
        sys.exit(f"{path}:\n" + "\n".join(failures))


if __name__ == "__main__":
    main()
