#!/usr/bin/env bash
# Builds partrack and gwview and runs the bundled example in a fresh folder: the steady model
# tracked forward in pathline mode and backward in endpoint mode, each replayed from its own
# BATCH response file; draws the forward run's pathlines with gwview into examples/basic/plan.png.
# Prints the run summary of each run and where the output files are.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target partrack gwview >/dev/null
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
track backward "backward tracking from the pumping well's cell, endpoints"

# The picture: the forward run's pathlines, coloured by travel time, ends from its endpoints.
echo
"$build/gwview/gwview" plan examples/basic/steady_well.dis "$out/forward.pth" --endpoints "$out/forward.end" \
  --main examples/basic/example.dat --width 720 -o examples/basic/plan.png

echo
echo "Output files in $out:"
for f in forward.lst forward.end forward.pth backward.lst backward.end; do
  printf '  %-13s %s\n' "$f" "$(wc -l < "$out/$f") lines"
done
echo "Picture: examples/basic/plan.png"
