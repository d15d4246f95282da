#!/usr/bin/env bash
# Builds partrack and replays the bundled example in a temporary folder; prints the listing file;
# then draws the run's particles with gwview into examples/basic/plan.png.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target partrack gwview gen_tracks
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r examples/basic/. "$work/"
printf '%s/\n' "$(cd "$build/partrack" && pwd)" > "$work/vtsearch"
(cd "$work" && "$OLDPWD/$build/partrack/partrack" example.rsp)
echo "---- listing file ----"
cat "$work"/summary.pth 2>/dev/null || ls -l "$work"

# The picture: the run's pathline (or endpoint) file once partrack writes one; until then,
# tracking results written with partrack's own writers on the example's grid.
tracks=()
for f in pathline pathline.bin example.end; do
  if [ -s "$work/$f" ]; then tracks=("$work/$f"); break; fi
done
if [ ${#tracks[@]} -eq 0 ]; then
  "$build/tools/gen_tracks" examples/basic/steady_well.dis "$work" tracks full 12
  tracks=("$work/tracks.path" --endpoints "$work/tracks.end")
fi
"$build/gwview/gwview" plan examples/basic/steady_well.dis "${tracks[@]}" --main examples/basic/example.dat \
  --width 720 -o examples/basic/plan.png
