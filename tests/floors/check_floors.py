#!/usr/bin/env python3
"""Checks that partrack's folders include only the floors below them.

    run > rundef > {prompt, flowdata, tracking} > {input, model} > common

A folder may include its own headers and those of any lower floor; folders on the same floor do
not include each other. Usage: check_floors.py [SOURCE_ROOT]. Prints every include that breaks
the rule (file, line, included header) and exits 1 when there is one, 0 otherwise.
"""
import pathlib
import re
import sys

FLOORS = {
    "common": 0,
    "input": 1,
    "model": 1,
    "prompt": 2,
    "flowdata": 2,
    "tracking": 2,
    "rundef": 3,
    "run": 4,
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"((?:partrack/)?([a-z_]+)/[^"]*)"')


def folder_of(root, path):
    """The floor folder of a source file: common/..., or partrack/<folder>/...; None elsewhere."""
    parts = path.relative_to(root).parts
    if parts[0] == "common":
        return "common"
    if parts[0] == "partrack" and len(parts) > 2:
        return parts[1]
    return None


def breaks(root):
    """(file, line number, included header, why) of every include that breaks the rule."""
    found = []
    sources = sorted(p for d in ("common", "partrack") for p in (root / d).rglob("*")
                     if p.suffix in (".h", ".cpp"))
    for path in sources:
        folder = folder_of(root, path)
        if folder is None:
            continue  # partrack/main.cpp stands above every floor
        if folder not in FLOORS:
            found.append((path, 0, "", f"folder '{folder}' has no floor"))
            continue
        for number, text in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(text)
            if not m:
                continue
            header = m.group(1)
            if header.startswith("partrack/"):
                target = header.split("/")[1]
            elif m.group(2) == "common":
                target = "common"
            else:
                continue  # not a header of these floors
            if target not in FLOORS:
                found.append((path, number, header, f"'{target}' is not a floor"))
            elif target != folder and FLOORS[target] >= FLOORS[folder]:
                way = "sideways" if FLOORS[target] == FLOORS[folder] else "upward"
                found.append((path, number, header, f"{way}: {folder} may not include {target}"))
    return found


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    found = breaks(root)
    for path, number, header, why in found:
        print(f"{path.relative_to(root)}:{number}: #include \"{header}\" ({why})")
    if found:
        print(f"{len(found)} include(s) break the floors of partrack")
        return 1
    print("partrack floors: every include runs downward")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
