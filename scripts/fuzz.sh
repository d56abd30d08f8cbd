#!/usr/bin/env bash
# Builds the bitmap reader's fuzz targets with clang and runs each for the
# given number of seconds (default 60), both at once, seeded with the bitmap
# suite. Exits non-zero when either finds a crash, a leak, undefined
# behaviour or a hang; the input that caused it is left in build-fuzz/findings/.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-fuzz"

if [ ! -f "$out/build.ninja" ]; then
  cmake -S "$root/fuzz" -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 >&2
fi
cmake --build "$out" >&2

# Seeds: the suite's files; for packed blocks the same without the file header.
mkdir -p "$out/seeds/file" "$out/seeds/dib" "$out/corpus/file" "$out/corpus/dib" "$out/findings"
for f in "$root"/tests/data/bmpsuite/*/*.bmp; do
  name=$(basename "$(dirname "$f")")-$(basename "$f")
  cp "$f" "$out/seeds/file/$name"
  tail -c +15 "$f" > "$out/seeds/dib/$name"
done

run() {
  local target=$1 kind=$2
  "$out/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 -max_len=70000 \
    -print_final_stats=1 -artifact_prefix="$out/findings/$target-" \
    "$out/corpus/$kind" "$out/seeds/$kind" > "$out/$target.log" 2>&1
}
status=0
run BitmapFileFuzz file & file_pid=$!
run PackedDibFuzz dib & dib_pid=$!
wait "$file_pid" || { status=1; echo "BitmapFileFuzz found a fault:" >&2; tail -40 "$out/BitmapFileFuzz.log" >&2; }
wait "$dib_pid" || { status=1; echo "PackedDibFuzz found a fault:" >&2; tail -40 "$out/PackedDibFuzz.log" >&2; }
for target in BitmapFileFuzz PackedDibFuzz; do
  echo "$target: $(grep -aE '^stat::number_of_executed_units' "$out/$target.log" | awk '{print $2}') inputs in ${seconds} s" >&2
done
exit "$status"
