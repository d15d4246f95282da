#!/usr/bin/env bash
# Builds partrack and runs the bundled example in a fresh folder: the steady model tracked forward
# in pathline mode and backward in endpoint mode, each replayed from its own BATCH response file.
# Prints the run summary of each and where the output files are.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target partrack >/dev/null
exe="$(cd "$build/partrack" && pwd)/partrack"
out="$(cd "$build" && pwd)/example"

# A fresh folder with the model, the runs' input files and the search path of the help files.
rm -rf "$out"
mkdir -p "$out"
cp -r examples/basic/. "$out/"
printf '%s/\n' "$(dirname "$exe")" > "$out/vtsearch"

# track RUN TITLE: replays RUN.rsp in the folder; partrack shows the run summary on the console.
track() {
  echo
  echo "==== $1: $2 ===="
  (cd "$out" && "$exe" "$1.rsp")
}
track forward "forward tracking, pathlines of the particles on top of layer 1"
track backward "backward tracking from the faces of the pumping well's cell, endpoints"

echo
echo "Output files in $out:"
for f in forward.lst forward.end forward.pth backward.lst backward.end; do
  printf '  %-13s %s\n' "$f" "$(wc -l < "$out/$f") lines"
done
