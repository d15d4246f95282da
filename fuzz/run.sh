#!/usr/bin/env bash
# Builds the fuzz targets (clang: libFuzzer with the address and undefined-behaviour sanitizers;
# FUZZ_BUILD_JOBS build jobs, default all cores) and runs each one from its seed corpus for
# FUZZ_SECONDS seconds (default 10), FUZZ_JOBS at a time (default 2). A crash, a sanitizer report,
# a timeout (an input running longer than FUZZ_TIMEOUT seconds, default 10), an out-of-memory or a
# leak fails the run, and the input that caused it is printed (base64 and the start of a hex
# dump). Arguments: the targets to run (default: all), e.g. bash fuzz/run.sh partrack_budget format
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
build="${FUZZ_BUILD_DIR:-build-fuzz}"
secs="${FUZZ_SECONDS:-10}"
jobs="${FUZZ_JOBS:-2}"
timeout="${FUZZ_TIMEOUT:-10}"

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DGWT_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" >/dev/null
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/fuzz/fuzz_*; do targets+=("${exe##*/fuzz_}"); done
fi
# Absolute paths: the targets work in a scratch folder of their own.
build="$(cd "$build" && pwd)"
runs="$build/fuzz-runs"
rm -rf "$runs"
mkdir -p "$runs"

run_one() {
  local name="$1" dir="$runs/$1"
  mkdir -p "$dir/corpus"
  local dict=()
  [ -f "$root/fuzz/dict/$name.dict" ] && dict=(-dict="$root/fuzz/dict/$name.dict")
  set +e
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/fuzz_$name" -max_total_time="$secs" -timeout="$timeout" -rss_limit_mb=1536 -malloc_limit_mb=1024 \
    -print_final_stats=1 "${dict[@]}" -artifact_prefix="$dir/" "$dir/corpus" "$root/fuzz/corpus/$name" >"$dir/log" 2>&1
  echo $? >"$dir/rc"
}
export -f run_one
export root build runs secs timeout
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {}

failed=0
printf '%-26s %10s %8s %8s  %s\n' target exec/s inputs "new" result
for name in "${targets[@]}"; do
  dir="$runs/$name"
  rc="$(cat "$dir/rc")"
  eps="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log")"
  added="$(sed -n 's/^stat::new_units_added: *//p' "$dir/log")"
  inputs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log")"
  artifacts=("$dir"/crash-* "$dir"/timeout-* "$dir"/oom-* "$dir"/leak-*)
  found=()
  for a in "${artifacts[@]}"; do [ -f "$a" ] && found+=("$a"); done
  if [ "$rc" -eq 0 ] && [ ${#found[@]} -eq 0 ]; then
    printf '%-26s %10s %8s %8s  %s\n' "$name" "${eps:-?}" "${inputs:-?}" "${added:-?}" ok
    continue
  fi
  failed=1
  printf '%-26s %10s %8s %8s  %s\n' "$name" "${eps:-?}" "${inputs:-?}" "${added:-?}" "FAILED (exit $rc)"
  echo "---- $name: end of the fuzzer's log"
  grep -v '^#[0-9]' "$dir/log" | tail -n 60
  for a in "${found[@]}"; do
    echo "---- $name: the input that failed ($(basename "$a"), $(wc -c <"$a") bytes), base64:"
    base64 -w0 "$a"
    echo
    echo "---- its first 512 bytes:"
    head -c 512 "$a" | od -A x -t x1z -v
    echo "---- to replay it: $build/fuzz/fuzz_$name <file holding those bytes>"
  done
done
exit "$failed"
