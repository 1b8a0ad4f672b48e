#!/usr/bin/env bash
# Decoding and encoding the eight-rifles save file with our codec and with the reference
# runtime's binary formatter, measured in one run on this machine, and how many times faster
# ours is. Installs the reference runtime and its C# compiler when they are missing.
#   bench/savefile_codec_vs_reference.sh [build dir]   (default: build, a Release build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-$root/build}" && pwd)
fixture=$root/tests/fixtures/savefiles/eight-rifles.bin
codec_bench=$build_dir/bench/deadeye_bench_savefile_codec

if ! command -v mono > /dev/null || ! command -v mcs > /dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends mono-runtime mono-mcs
fi
[ -x "$codec_bench" ] || cmake --build "$build_dir" --target deadeye_bench_savefile_codec

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The assembly carries the library name the save file's classes belong to.
mcs -optimize+ -out:"$work/Deadeye.exe" "$root/bench/reference-codec/ReferenceCodec.cs" > /dev/null

reference=$(mono "$work/Deadeye.exe" "$fixture" "${REFERENCE_OPERATIONS:-5000}")
ours=$("$codec_bench" --benchmark_filter='BM_(Decode|Encode)EightRifles$' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2> /dev/null)

awk -v reference="$reference" -v ours="$ours" 'BEGIN {
  split(reference, lines, "\n")
  for (i in lines) { split(lines[i], field, " "); ref[field[1]] = field[2] }
  split(ours, rows, "\n")
  for (i in rows) {
    n = split(rows[i], column, ",")
    if (column[1] ~ /BM_DecodeEightRifles_median/) our["decode_ns"] = column[3]
    if (column[1] ~ /BM_EncodeEightRifles_median/) our["encode_ns"] = column[3]
  }
  printf "%-8s %14s %14s %8s\n", "", "reference ns", "ours ns", "ratio"
  printf "%-8s %14.0f %14.0f %7.1fx\n", "decode", ref["decode_ns"], our["decode_ns"], ref["decode_ns"] / our["decode_ns"]
  printf "%-8s %14.0f %14.0f %7.1fx\n", "encode", ref["encode_ns"], our["encode_ns"], ref["encode_ns"] / our["encode_ns"]
  total_ref = ref["decode_ns"] + ref["encode_ns"]; total_our = our["decode_ns"] + our["encode_ns"]
  printf "%-8s %14.0f %14.0f %7.1fx\n", "both", total_ref, total_our, total_ref / total_our
}'
