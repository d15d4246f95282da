#!/usr/bin/env bash
# Builds partrack and replays the bundled example in a temporary folder; prints the listing file.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target partrack
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r examples/basic/. "$work/"
printf '%s/\n' "$(cd "$build/partrack" && pwd)" > "$work/vtsearch"
(cd "$work" && "$OLDPWD/$build/partrack/partrack" example.rsp)
echo "---- listing file ----"
cat "$work"/summary.pth 2>/dev/null || ls -l "$work"
