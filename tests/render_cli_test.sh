#!/usr/bin/env bash
# End-to-end checks of the headless renderer: reproducible output, file
# layout, settings overrides and refusals that write nothing.
set -u
render=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cat > "$work/empty.ini" <<INI
INI
r() { "$render" --settings "$work/empty.ini" --quiet "$@"; }

# The same command twice gives the same bytes.
args=(--size 640x480 --seed 7 --place cluster@100,100,300,260 --place star@400,50,600,250)
r "${args[@]}" -o "$work/a.bmp" || fail "render a"
r "${args[@]}" -o "$work/b.bmp" || fail "render b"
cmp -s "$work/a.bmp" "$work/b.bmp" || fail "two runs differ"
[ "$(head -c 2 "$work/a.bmp")" = "BM" ] || fail "not a bitmap"
[ "$(stat -c %s "$work/a.bmp")" = 921654 ] || fail "wrong file size"
[ "$(od -An -tu2 -j28 -N2 "$work/a.bmp" | tr -d ' ')" = 24 ] || fail "not 24-bit"

# A --set override changes the picture; another seed does too.
r "${args[@]}" --set Star/Radius=0.5 -o "$work/c.bmp" || fail "render c"
cmp -s "$work/a.bmp" "$work/c.bmp" && fail "--set had no effect"
r --size 640x480 --seed 8 --place cluster@100,100,300,260 -o "$work/d.bmp" || fail "render d"
r --size 640x480 --seed 7 --place cluster@100,100,300,260 -o "$work/e.bmp" || fail "render e"
cmp -s "$work/d.bmp" "$work/e.bmp" && fail "--seed had no effect"

# The background and the star field filling a selection.
r --size 8x4 --background 0x0000FF -o "$work/red.bmp" || fail "render red"
[ "$(od -An -tx1 -j54 -N3 "$work/red.bmp" | tr -d ' ')" = 0000ff ] || fail "background not red"
r --size 64x64 --select 0,0,16,16 --place starfield -o "$work/f.bmp" || fail "star field in selection"

# Refusals: a message, a non-zero exit, and an existing output left alone.
cp "$work/a.bmp" "$work/keep.bmp"
for bad in "--place comet@1,1,5,5" "--place cluster@1,1,5" "--place cluster" "--size 0x10" \
           "--size abc" "--seed x" "--set NoSlash" "--background 0x1000000" "--bogus" "--size"; do
  # shellcheck disable=SC2086
  if r $bad -o "$work/keep.bmp" 2>"$work/err"; then fail "accepted: $bad"; fi
  [ -s "$work/err" ] || fail "no message for: $bad"
  cmp -s "$work/a.bmp" "$work/keep.bmp" || fail "output replaced after: $bad"
done
if "$render" --settings "$work/missing.ini" -o "$work/g.bmp" 2>/dev/null; then fail "missing settings accepted"; fi
[ -e "$work/g.bmp" ] && fail "output written despite missing settings"
if r --size 100000x100000 -o "$work/h.bmp" 2>/dev/null; then fail "absurd size accepted"; fi
[ -e "$work/h.bmp" ] && fail "output written for an absurd size"
if r -o "$work/nodir/x.bmp" 2>/dev/null; then fail "unwritable output accepted"; fi
"$render" --help | grep -q "usage:" || fail "no usage"

# --input reads a bitmap to place into; --format 8 writes 256 colours.
r --input "$work/a.bmp" --format 8 -o "$work/a8.bmp" || fail "256-colour output"
[ "$(od -An -tu2 -j28 -N2 "$work/a8.bmp" | tr -d ' ')" = 8 ] || fail "not 8-bit"
r --input "$work/a8.bmp" --place star@10,10,60,60 -o "$work/a24.bmp" || fail "reading a 256-colour file"
[ "$(stat -c %s "$work/a24.bmp")" = 921654 ] || fail "input size not kept"
printf 'not a bitmap' > "$work/text.bmp"
for bad in "$work/text.bmp" "$work/missing.bmp"; do
  if r --input "$bad" -o "$work/keep.bmp" 2>"$work/err"; then fail "accepted input: $bad"; fi
  [ -s "$work/err" ] || fail "no message for input: $bad"
  cmp -s "$work/a.bmp" "$work/keep.bmp" || fail "output replaced after input: $bad"
done
# Planets: drawn with OpenGL without a display, the picture around them kept.
export LIBGL_ALWAYS_SOFTWARE=1
pixel() { od -An -tx1 -j$((54 + ($3 - 1 - $2) * $4 * 3 + $1 * 3)) -N3 "$5" | tr -d ' '; }  # x y height width file
planets=(--size 320x200 --seed 11 --background 0x402010 --place venus@10,10,110,110 --place moon@120,20,200,100
         --place earth@210,60,310,160)
r "${planets[@]}" -o "$work/p1.bmp" || fail "render planets"
r "${planets[@]}" -o "$work/p2.bmp" || fail "render planets again"
cmp -s "$work/p1.bmp" "$work/p2.bmp" || fail "two planet renders differ"
[ "$(pixel 60 60 200 320 "$work/p1.bmp")" != 402010 ] || fail "no venus at its centre"
[ "$(pixel 260 110 200 320 "$work/p1.bmp")" != 402010 ] || fail "no earth at its centre"
for xy in "0 0" "115 60" "205 10" "319 199" "12 12"; do
  # shellcheck disable=SC2086
  [ "$(pixel $xy 200 320 "$work/p1.bmp")" = 402010 ] || fail "background changed at $xy"
done
r "${planets[@]}" --set Options/LightOrient=135 -o "$work/p3.bmp" || fail "render planets lit from behind"
cmp -s "$work/p1.bmp" "$work/p3.bmp" && fail "Options/LightOrient had no effect"
# Without an OpenGL driver: a message, a non-zero exit and nothing written.
cp "$work/p1.bmp" "$work/keep.bmp"
if LIBGL_DRIVERS_PATH="$work/none" r "${planets[@]}" -o "$work/keep.bmp" 2>"$work/err"; then
  fail "planets without OpenGL accepted"
fi
grep -q "cannot draw planets" "$work/err" || fail "no message without OpenGL"
cmp -s "$work/p1.bmp" "$work/keep.bmp" || fail "output replaced without OpenGL"

[ "$failures" -eq 0 ] && echo "all renderer checks passed"
exit "$failures"
