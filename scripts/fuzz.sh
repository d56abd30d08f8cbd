#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them for the given number of
# seconds (default 60) in two parallel slots: packed bitmap blocks, then
# recipe files for a short last part (10 s of 60); bitmap files for two
# thirds of the time, then PNG files for the rest. Seeded with the bitmap
# suite (as PNG too, through netpbm) and the recipes kept in fuzz/corpus/.
# Exits non-zero when any finds a crash, a leak, undefined behaviour or a
# hang; the input that caused it is left in build-fuzz/findings/.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-fuzz"

if [ ! -f "$out/build.ninja" ]; then
  cmake -S "$root/fuzz" -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 >&2
fi
cmake --build "$out" >&2

# Seeds: the suite's files; for packed blocks the same without the file header.
mkdir -p "$out/seeds/file" "$out/seeds/dib" "$out/seeds/png" "$out/corpus/file" "$out/corpus/dib" \
  "$out/corpus/png" "$out/corpus/recipe" "$out/findings"
rm -rf "$out/seeds/recipe"
cp -r "$root/fuzz/corpus/RecipeFuzz" "$out/seeds/recipe"
for f in "$root"/tests/data/bmpsuite/*/*.bmp; do
  name=$(basename "$(dirname "$f")")-$(basename "$f")
  cp "$f" "$out/seeds/file/$name"
  tail -c +15 "$f" > "$out/seeds/dib/$name"
done
# PNG seeds of every kind netpbm writes: grey, colour, palette, 16-bit, alpha, interlaced.
for f in "$root"/tests/data/bmpsuite/good/pal8.bmp "$root"/tests/data/bmpsuite/good/rgb24.bmp; do
  name=$(basename "$f" .bmp)
  bmptopnm "$f" 2>"$out/seeds/netpbm.log" > "$out/seeds/$name.ppm" || continue
  pnmtopng "$out/seeds/$name.ppm" > "$out/seeds/png/$name.png" 2>>"$out/seeds/netpbm.log" || true
  pnmtopng -interlace "$out/seeds/$name.ppm" > "$out/seeds/png/$name-i.png" 2>>"$out/seeds/netpbm.log" || true
  ppmtopgm "$out/seeds/$name.ppm" > "$out/seeds/$name.pgm" 2>>"$out/seeds/netpbm.log" &&
    pnmtopng "$out/seeds/$name.pgm" > "$out/seeds/png/$name-g.png" 2>>"$out/seeds/netpbm.log" &&
    pnmtopng -alpha "$out/seeds/$name.pgm" "$out/seeds/$name.ppm" > "$out/seeds/png/$name-a.png" \
      2>>"$out/seeds/netpbm.log" || true
  pnmdepth 65535 "$out/seeds/$name.ppm" 2>>"$out/seeds/netpbm.log" | pnmtopng > "$out/seeds/png/$name-16.png" \
    2>>"$out/seeds/netpbm.log" || true
done

run() {
  local target=$1 kind=$2 time=$3
  "$out/$target" -max_total_time="$time" -timeout=10 -rss_limit_mb=3072 -max_len=70000 \
    -print_final_stats=1 -artifact_prefix="$out/findings/$target-" \
    "$out/corpus/$kind" "$out/seeds/$kind" > "$out/$target.log" 2>&1
}
status=0
png_seconds=$((seconds / 3))
file_seconds=$((seconds - png_seconds))
recipe_seconds=$((seconds >= 40 ? 10 : seconds / 4))
dib_seconds=$((seconds - recipe_seconds))
# The slots, their targets and times: the two slots run side by side.
check() {
  local target=$1
  echo "$target found a fault:" >&2
  tail -40 "$out/$target.log" >&2
}
(run BitmapFileFuzz file "$file_seconds" || { check BitmapFileFuzz; exit 1; }
 [ "$png_seconds" -eq 0 ] || run PngFileFuzz png "$png_seconds" || { check PngFileFuzz; exit 1; }) & file_pid=$!
(run PackedDibFuzz dib "$dib_seconds" || { check PackedDibFuzz; exit 1; }
 [ "$recipe_seconds" -eq 0 ] || run RecipeFuzz recipe "$recipe_seconds" || { check RecipeFuzz; exit 1; }) & dib_pid=$!
wait "$file_pid" || status=1
wait "$dib_pid" || status=1
report() { echo "$1: $(grep -aE '^stat::number_of_executed_units' "$out/$1.log" | awk '{print $2}') inputs in $2 s" >&2; }
report BitmapFileFuzz "$file_seconds"
[ "$png_seconds" -eq 0 ] || report PngFileFuzz "$png_seconds"
report PackedDibFuzz "$dib_seconds"
[ "$recipe_seconds" -eq 0 ] || report RecipeFuzz "$recipe_seconds"
exit "$status"
