"""examples/turns_study.py prints the table the README shows."""

import os
import subprocess
import sys

from conftest import SOURCE_DIR

COMMAND = "    $ cd build && PYTHONPATH=release/python python3 ../examples/turns_study.py"


def test_the_example_prints_the_readmes_table(tmp_path):
    readme = (SOURCE_DIR / "README.md").read_text().splitlines()
    start = readme.index(COMMAND) + 1
    end = readme.index("", start)
    shown = [line[4:] for line in readme[start:end]]
    done = subprocess.run([sys.executable, str(SOURCE_DIR / "examples" / "turns_study.py")],
                          cwd=tmp_path, capture_output=True, text=True, env=os.environ,
                          timeout=120, check=True)
    # With matplotlib installed the example also plots, and says so.
    printed = [line for line in done.stdout.splitlines() if not line.startswith("Plotted in")]
    assert printed == shown
