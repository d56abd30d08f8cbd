#!/usr/bin/env bash
# Builds the fuzz targets with clang, replays every kept corpus
# (fuzz/corpus/<Target>/) once, then fuzzes for the given number of seconds
# (default 60) in two parallel slots, each slot's time split evenly among its
# targets: the picture files and the settings reader in one; packed bitmap
# blocks, the renderer's command line and any other target with a corpus in
# the other. New inputs go to build-fuzz/corpus/, never into the repository;
# fuzz/corpus/ is refreshed by hand with -merge=1 (see README "Tests").
# Without clang's libFuzzer it says so and exits 0.
# Exits non-zero when any input crashes, leaks, shows undefined behaviour or
# hangs; the input that caused it is left in build-fuzz/findings/.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-fuzz"
kept="$root/fuzz/corpus"

source "$root/scripts/sanitizer-runtime.sh"
if ! vastaria_sanitizer_works "$out/sanitizer-probe" clang++-14 -fsanitize=fuzzer,address,undefined; then
  echo "Fuzzing: skipped ($vastaria_sanitizer_problem)" >&2
  exit 0
fi
if [ ! -f "$out/build.ninja" ]; then
  cmake -S "$root/fuzz" -B "$out" -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >&2
fi
cmake --build "$out" >&2
mkdir -p "$out/findings"

targets=()
for dir in "$kept"/*/; do
  targets+=("$(basename "$dir")")
done

flags=(-timeout=10 -rss_limit_mb=3072 -max_len=70000)
status=0
# Every kept input once: a fault found before is caught again at once.
for target in "${targets[@]}"; do
  if [ ! -x "$out/$target" ]; then
    echo "Fuzzing: fuzz/corpus/$target has no target of that name in fuzz/CMakeLists.txt" >&2
    status=1
    continue
  fi
  if ! "$out/$target" -runs=0 "${flags[@]}" -artifact_prefix="$out/findings/$target-" "$kept/$target" \
       > "$out/$target.replay.log" 2>&1; then
    echo "$target fails on its kept corpus:" >&2
    tail -40 "$out/$target.replay.log" >&2
    status=1
  else
    echo "$target: $(ls "$kept/$target" | wc -l) kept inputs replayed" >&2
  fi
done
[ "$status" -eq 0 ] || exit "$status"

run() {
  local target=$1 time=$2
  mkdir -p "$out/corpus/$target"
  "$out/$target" -max_total_time="$time" "${flags[@]}" -print_final_stats=1 \
    -artifact_prefix="$out/findings/$target-" "$out/corpus/$target" "$kept/$target" > "$out/$target.log" 2>&1 && return 0
  echo "$target found a fault:" >&2
  tail -40 "$out/$target.log" >&2
  return 1
}
report() {
  echo "$1: $(grep -aE '^stat::number_of_executed_units' "$out/$1.log" | awk '{print $2}') inputs in $2 s" >&2
}
# Runs the targets one after another, each for its share of the time.
slot() {
  local share=$((seconds / $#)) target failed=0
  [ "$share" -gt 0 ] || return 0
  for target; do
    if run "$target" "$share"; then report "$target" "$share"; else failed=1; fi
  done
  return "$failed"
}

first=(BitmapFileFuzz PngFileFuzz SettingsFileFuzz)
second=(PackedDibFuzz CommandLineFuzz)
for target in "${targets[@]}"; do
  [[ " ${first[*]} ${second[*]} " == *" $target "* ]] || second+=("$target")
done
slot "${first[@]}" & first_pid=$!
slot "${second[@]}" & second_pid=$!
wait "$first_pid" || status=1
wait "$second_pid" || status=1
exit "$status"
