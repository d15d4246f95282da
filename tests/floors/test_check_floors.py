#!/usr/bin/env python3
"""The floor check on a copy of the real sources: clean as it stands, and naming exactly the
includes planted into it (one upward, one sideways, one into an unknown folder)."""
import pathlib
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
CHECK = HERE / "check_floors.py"


def run(root):
    r = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
    return r.returncode, r.stdout.splitlines()


def plant(path, line):
    with open(path, "a") as f:
        f.write(line + "\n")
    return len(path.read_text().splitlines())


def main():
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        for d in ("common", "partrack"):
            shutil.copytree(ROOT / d, root / d, ignore=shutil.ignore_patterns("help"))
        code, out = run(root)
        if code != 0:
            failures.append(f"the copy as it stands: exit {code}, {out}")

        n1 = plant(root / "partrack/model/grid_model.h", '#include "partrack/tracking/flolin.h"')
        n2 = plant(root / "partrack/prompt/text.cpp", '#include "partrack/flowdata/cbf.h"')
        n3 = plant(root / "common/units.cpp", '#include "partrack/model/grid_model.h"')
        n4 = plant(root / "partrack/run/entry.cpp", '#include "partrack/driver/drive.h"')
        plant(root / "partrack/rundef/hqdata.cpp", '#include "partrack/model/defaults.h"')  # allowed
        code, out = run(root)
        want = [
            f'common/units.cpp:{n3}: #include "partrack/model/grid_model.h" (upward: common may not include model)',
            f'partrack/model/grid_model.h:{n1}: #include "partrack/tracking/flolin.h" (upward: model may not include tracking)',
            f'partrack/prompt/text.cpp:{n2}: #include "partrack/flowdata/cbf.h" (sideways: prompt may not include flowdata)',
            f'partrack/run/entry.cpp:{n4}: #include "partrack/driver/drive.h" (\'driver\' is not a floor)',
            "4 include(s) break the floors of partrack",
        ]
        if code != 1:
            failures.append(f"planted includes: exit {code}, expected 1")
        if out != want:
            failures.append("planted includes, output:\n  " + "\n  ".join(out) + "\nexpected:\n  " + "\n  ".join(want))
    for f in failures:
        print("FAIL:", f)
    print("floor check:", "failed" if failures else "clean copy passes, every planted include is named")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
