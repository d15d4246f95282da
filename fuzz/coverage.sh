#!/usr/bin/env bash
# The lines of each reader's files that a target's corpus reaches: builds the targets with
# source-based coverage (clang, no sanitizers; FUZZ_COV_DIR, default build-fuzz-cov), runs each
# target once over the seeds of fuzz/corpus/<target>/ and, when given, over the corpus a fuzzing
# run left in <runs>/<target>/corpus (e.g. build-fuzz/fuzz-runs after fuzz/run.sh), and prints
# the covered lines of the files that target's reader consists of.
#   bash fuzz/coverage.sh [runs folder]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
runs="${1:-}"
[ -n "$runs" ] && runs="$(cd "$runs" && pwd)"
build="${FUZZ_COV_DIR:-build-fuzz-cov}"
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DGWT_FUZZ=ON -DGWT_FUZZ_COVERAGE=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" >/dev/null
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}" >/dev/null
build="$(cd "$build" && pwd)"
profdata="$(command -v llvm-profdata || command -v llvm-profdata-14)"
cov="$(command -v llvm-cov || command -v llvm-cov-14)"

# The files of each target's reader.
declare -A files=(
  [format]="common/fortran_compile.cpp common/fortran_steps.cpp common/fortran_write.cpp common/fortran_read.cpp common/fortran_fields.cpp common/fortran_numbers.cpp common/fortran_free_read.cpp"
  [flowlog_budget]="flowlog/budget_file.cpp flowlog/flow_table.cpp common/budget_layout.cpp"
  [flowlog_measured]="flowlog/measured_flow.cpp flowlog/interpolation.cpp"
  [flowlog_dis]="flowlog/discretization.cpp common/array_input.cpp"
  [flowlog_conductivity]="flowlog/discretization.cpp"
  [partrack_dis]="partrack/flowdata/dis.cpp partrack/input/u1drel.cpp partrack/input/u2drel.cpp partrack/input/urdcom.cpp partrack/input/ureadi.cpp"
  [partrack_main_data]="partrack/rundef/main_record1.cpp partrack/rundef/main_records.cpp partrack/rundef/main_data_checks.cpp partrack/input/u2dint.cpp partrack/input/u2drel.cpp"
  [partrack_arrays]="common/array_input.cpp partrack/input/u2drel.cpp partrack/input/u2dint.cpp partrack/input/u1drel.cpp partrack/input/ulaprw.cpp partrack/input/ucolno.cpp"
  [partrack_budget]="partrack/flowdata/rdbdnm.cpp partrack/flowdata/rdbudg.cpp partrack/flowdata/flows.cpp partrack/flowdata/addqls.cpp partrack/flowdata/addqar.cpp partrack/flowdata/boundary_face.cpp partrack/flowdata/budget_data.cpp common/budget_layout.cpp"
  [partrack_heads]="partrack/flowdata/heads.cpp partrack/flowdata/getlay.cpp"
  [partrack_cbf]="partrack/flowdata/readhq.cpp"
  [partrack_locations]="partrack/tracking/start_locations.cpp partrack/tracking/start_file.cpp partrack/tracking/getijk.cpp"
  [partrack_time_points]="partrack/run/time_points.cpp partrack/tracking/getreq.cpp"
  [partrack_name_file]="partrack/run/name_file.cpp"
  [partrack_response_file]="partrack/prompt/strip.cpp partrack/prompt/answer.cpp partrack/prompt/kis.cpp partrack/prompt/cpfile.cpp partrack/prompt/getstr.cpp"
  [partrack_search_path]="partrack/run/command_line.cpp partrack/prompt/help_file.cpp"
)

# Covered / all lines of the target's files after running the corpus folders given.
measure() {
  local name="$1"
  shift
  local work="$build/cov/$name"
  rm -rf "$work"
  mkdir -p "$work"
  LLVM_PROFILE_FILE="$work/%p.profraw" "$build/fuzz/fuzz_$name" -runs=0 "$@" >"$work/log" 2>&1 || true
  "$profdata" merge -sparse "$work"/*.profraw -o "$work/merged.profdata"
  local srcs=()
  for f in ${files[$name]}; do srcs+=("$root/$f"); done
  "$cov" report "$build/fuzz/fuzz_$name" -instr-profile="$work/merged.profdata" "${srcs[@]}" |
    awk '/^TOTAL/ { printf "%d/%d lines (%s)", $8 - $9, $8, $10 }'
}

printf '%-24s %-28s %s\n' target "seeds" "${runs:+seeds and the fuzzed corpus}"
for exe in "$build"/fuzz/fuzz_*; do
  name="${exe##*/fuzz_}"
  [ -n "${files[$name]:-}" ] || { echo "$name: no reader files listed in fuzz/coverage.sh"; continue; }
  seeds="$(measure "$name" "$root/fuzz/corpus/$name")"
  fuzzed=""
  if [ -n "$runs" ] && [ -d "$runs/$name/corpus" ]; then
    fuzzed="$(measure "$name" "$root/fuzz/corpus/$name" "$runs/$name/corpus")"
  fi
  printf '%-24s %-28s %s\n' "$name" "$seeds" "$fuzzed"
done
