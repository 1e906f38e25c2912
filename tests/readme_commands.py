#!/usr/bin/env python3
"""Runs the README's commands, in order, on a fresh clone in a scratch folder.

Each indented command block of README.md runs as one bash script from the
clone's top folder (a block of `$ ` lines runs those lines; the rest is their
output). The home folder is a scratch one, with ~/.local/bin on PATH as
Debian's profile puts it (then Debian's own folders), so `cmake --install ... --prefix ~/.local` lands
there; standard input is the spiral example's answers, for the command that
asks its questions at the console. After every block the clone must be as it
was cloned: `git status --porcelain` prints nothing.

Left out, each with its reason: the lines that need root (`apt install`),
the web server that runs until stopped, and the command line's synopsis.

    tests/readme_commands.py [--source DIR] [--keep] [--skip REGEX]...

The clone is of DIR's committed HEAD (default: this script's tree). --skip
leaves out further commands (for a quicker partial run); --keep leaves the
scratch folder in place. Exit status 0 when every block ran and left the
clone clean, 1 otherwise.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

NOT_RUN = [
    (re.compile(r"^apt install "), "needs root"),
    (re.compile(r"^python3 -m http\.server "), "a server that runs until stopped"),
    (re.compile(r"^tavro \[OPTION\]"), "the synopsis, not a command"),
]


def command_blocks(readme):
    """The README's indented code blocks, outside fenced excerpts and lists,
    as lists of command lines (comments after `#` left to bash)."""
    blocks, block, fenced, previous = [], None, False, ""
    for line in readme.splitlines() + [""]:
        if line.startswith("```"):
            fenced = not fenced
        elif not fenced and line.startswith("    ") and (block is not None or previous == ""):
            if block is None:
                block = []
            block.append(line[4:])
        elif block is not None:
            blocks.append(block)
            block = None
        previous = line if not fenced else "```"
    commands = []
    for block in blocks:
        prompted = [line[2:] for line in block if line.startswith("$ ")]
        commands.append(prompted if prompted else block)
    return commands


def left_out(line, skips):
    for pattern, reason in NOT_RUN + [(re.compile(s), "--skip") for s in skips]:
        if pattern.search(line):
            return reason
    return None


def main():
    here = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", type=Path, default=here)
    parser.add_argument("--keep", action="store_true")
    parser.add_argument("--skip", action="append", default=[])
    arguments = parser.parse_args()

    scratch = Path(tempfile.mkdtemp(prefix="corvane-readme-"))
    clone, home = scratch / "clone", scratch / "home"
    home.mkdir()
    subprocess.run(["git", "clone", "--quiet", str(arguments.source), str(clone)], check=True)
    # A Debian user's PATH: Debian's own python3, cmake and the rest.
    environment = dict(os.environ, HOME=str(home),
                       PATH=f"{home}/.local/bin:/usr/local/bin:/usr/bin:/bin")

    failures = 0
    blocks = command_blocks((clone / "README.md").read_text())
    for number, block in enumerate(blocks, 1):
        run = []
        for line in block:
            reason = left_out(line, arguments.skip)
            if reason:
                print(f"[{number}] not run ({reason}): {line}", flush=True)
            else:
                run.append(line)
        if not run:
            continue
        print(f"[{number}] " + "\n    ".join(run), flush=True)
        with open(clone / "examples" / "spiral.answers", "rb") as answers:
            done = subprocess.run(["bash", "-euo", "pipefail", "-c", "\n".join(run)], cwd=clone,
                                  env=environment, stdin=answers, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT)
        status = subprocess.run(["git", "status", "--porcelain", "--untracked-files=all"],
                                cwd=clone, capture_output=True, text=True, check=True).stdout
        if done.returncode:
            failures += 1
            tail = done.stdout.decode(errors="replace")[-4000:]
            print(f"[{number}] FAILED with status {done.returncode}:\n{tail}", flush=True)
        if status:
            failures += 1
            print(f"[{number}] left the clone unclean:\n{status}", flush=True)

    if arguments.keep:
        print(f"scratch folder kept: {scratch}")
    else:
        shutil.rmtree(scratch, ignore_errors=True)
    print("every README command ran and left the clone clean" if not failures
          else f"{failures} problem(s) with the README's commands")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
