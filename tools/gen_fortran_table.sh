#!/usr/bin/env bash
# Regenerates tests/common/fortran_fields_table.inc, the golden table of edit-descriptor results,
# by compiling and running tools/fortran_fields.f90 with gfortran (the reference for the notation).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
gfortran -O0 -J "$work" -o "$work/fortran_fields" "$root/tools/fortran_fields.f90"
(cd "$work" && ./fortran_fields) > "$work/table.inc"
mv "$work/table.inc" "$root/tests/common/fortran_fields_table.inc"
echo "wrote tests/common/fortran_fields_table.inc ($(grep -c '^    {' "$root/tests/common/fortran_fields_table.inc") cases)"
