#!/usr/bin/env bash
# End-to-end checks of the headless renderer: reproducible output, file
# layout, settings overrides and refusals that write nothing.
set -u
render=$1
# shellcheck source=render_session.sh
source "$(dirname "$0")/render_session.sh"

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

# The cloud elements and the lens flare: the same bytes on every run and for
# every number of threads.
clouds=(--size 320x200 --seed 3 --place nebula@25,20,175,125 --place gas@150,75,300,195
        --place vortex@175,10,275,110 --place lensflare@50,125,125,190)
VASTARIA_THREADS=1 r "${clouds[@]}" -o "$work/clouds1.bmp" || fail "clouds on one thread"
for threads in 2 7 ""; do
  VASTARIA_THREADS=$threads r "${clouds[@]}" -o "$work/clouds.bmp" || fail "clouds on '$threads' threads"
  cmp -s "$work/clouds1.bmp" "$work/clouds.bmp" || fail "clouds differ on '$threads' threads"
done
for threads in 0 257 lots 3.5; do
  if VASTARIA_THREADS=$threads r "${clouds[@]}" -o "$work/threads.bmp" 2>"$work/err"; then
    fail "VASTARIA_THREADS=$threads accepted"
  fi
  grep -q "VASTARIA_THREADS" "$work/err" || fail "no message for VASTARIA_THREADS=$threads"
  [ -e "$work/threads.bmp" ] && fail "output written for VASTARIA_THREADS=$threads"
done
# The baseline compilation of the rows draws what the processor's own does.
VASTARIA_CPU=baseline r "${clouds[@]}" -o "$work/clouds.bmp" || fail "clouds with VASTARIA_CPU=baseline"
cmp -s "$work/clouds1.bmp" "$work/clouds.bmp" || fail "clouds differ with VASTARIA_CPU=baseline"
for cpu in v2 x86-64-v2 BASELINE; do
  if VASTARIA_CPU=$cpu r "${clouds[@]}" -o "$work/cpu.bmp" 2>"$work/err"; then
    fail "VASTARIA_CPU=$cpu accepted"
  fi
  grep -q "VASTARIA_CPU must be \"baseline\" or empty, not \"$cpu\"" "$work/err" || fail "no message for VASTARIA_CPU=$cpu"
  [ -e "$work/cpu.bmp" ] && fail "output written for VASTARIA_CPU=$cpu"
done
r "${clouds[@]}" --set Vortex/SwirlFreq=3 -o "$work/clouds.bmp" || fail "clouds with --set"
cmp -s "$work/clouds1.bmp" "$work/clouds.bmp" && fail "--set Vortex/SwirlFreq had no effect"

# The background and the star field filling a selection.
r --size 8x4 --background 0x0000FF -o "$work/red.bmp" || fail "render red"
[ "$(od -An -tx1 -j54 -N3 "$work/red.bmp" | tr -d ' ')" = 0000ff ] || fail "background not red"
r --size 64x64 --select 0,0,16,16 --place starfield -o "$work/f.bmp" || fail "star field in selection"
# --state starts the star field's sequence where an editor's click found it.
r --size 64x64 --state 123 --place starfield -o "$work/s1.bmp" || fail "star field from a state"
r --size 64x64 --state 123 --place starfield -o "$work/s2.bmp" || fail "star field from a state again"
r --size 64x64 --state 124 --place starfield -o "$work/s3.bmp" || fail "star field from another state"
cmp -s "$work/s1.bmp" "$work/s2.bmp" || fail "the same state gave other stars"
cmp -s "$work/s1.bmp" "$work/s3.bmp" && fail "--state had no effect"

# Refusals: a message, a non-zero exit, and an existing output left alone.
cp "$work/a.bmp" "$work/keep.bmp"
for bad in "--place comet@1,1,5,5" "--place cluster@1,1,5" "--place cluster" "--size 0x10" \
           "--size abc" "--seed x" "--set NoSlash" "--background 0x1000000" "--bogus" "--size" "--state x"; do
  # shellcheck disable=SC2086
  if r $bad -o "$work/keep.bmp" 2>"$work/err"; then fail "accepted: $bad"; fi
  [ -s "$work/err" ] || fail "no message for: $bad"
  cmp -s "$work/a.bmp" "$work/keep.bmp" || fail "output replaced after: $bad"
done
if "$render" --settings "$work/missing.ini" -o "$work/g.bmp" 2>>"$work/quiet.err"; then fail "missing settings accepted"; fi
[ -e "$work/g.bmp" ] && fail "output written despite missing settings"
if r --size 100000x100000 -o "$work/h.bmp" 2>>"$work/quiet.err"; then fail "absurd size accepted"; fi
[ -e "$work/h.bmp" ] && fail "output written for an absurd size"
if r -o "$work/nodir/x.bmp" 2>>"$work/quiet.err"; then fail "unwritable output accepted"; fi
"$render" --help | grep -q "usage:" || fail "no usage"

# --help TOOL lists each setting with its default and the range its dialog
# accepts, in stored units; an unknown tool is a usage error.
"$render" --help | grep -q -- "--help TOOL" || fail "the usage does not mention --help TOOL"
"$render" --help starfield > "$work/help" || fail "--help starfield"
grep -Eq '^StarField/Density +0\.02 +0 to 0\.2 +Density, shows value × 5$' "$work/help" ||
  fail "--help starfield: $(grep Density "$work/help")"
grep -Eq '^StarField/Rotation .*hidden' "$work/help" || fail "--help starfield hides no rotation"
"$render" --help=lensflare > "$work/help" || fail "--help=lensflare"
grep -Eq '^Lens Flare/Dropoff +8 +no range check \(spin 0 to 40\) +Dropoff, shows value ÷ 4$' "$work/help" ||
  fail "--help lensflare: $(grep Dropoff "$work/help")"
grep -Eq '^Lens Flare/RingColor +0x[0-9A-F]{6} .*no control$' "$work/help" || fail "--help lensflare: no RingColor"
for bad in comet select ""; do
  "$render" --help "$bad" > "$work/help" 2>"$work/err"
  [ $? = 2 ] || fail "--help '$bad' is not a usage error"
  grep -q "knows no tool '$bad'" "$work/err" || fail "no message for --help '$bad'"
  [ -s "$work/help" ] && fail "--help '$bad' printed help"
done
# Every setting listed, given its listed default by --set, leaves the picture
# as the empty settings make it: the names, sections and defaults are right.
for tool in starfield cluster nebula star gas vortex lensflare venus moon earth; do
  place=$tool@4,4,60,44
  [ "$tool" = starfield ] && place=starfield
  sets=()
  while read -r line; do
    sets+=(--set "$line")
  done < <("$render" --help "$tool" | sed -nE 's|^([A-Za-z]+( [A-Za-z]+)?/[A-Za-z]+) +([^ ]+) .*|\1=\3|p')
  [ ${#sets[@]} -ge 4 ] || fail "--help $tool lists ${#sets[@]} settings"
  r --size 64x48 --seed 5 --place "$place" -o "$work/plain.bmp" || fail "render $tool"
  r --size 64x48 --seed 5 --place "$place" "${sets[@]}" -o "$work/set.bmp" || fail "render $tool with its defaults"
  cmp -s "$work/plain.bmp" "$work/set.bmp" || fail "$tool: the listed defaults change the picture: ${sets[*]}"
done

for opt in --input --settings; do
  "$render" --quiet "$opt" "" -o "$work/keep.bmp" 2>"$work/err"
  [ $? = 2 ] || fail "an empty $opt is not refused as a bad argument"
  grep -q -- "$opt needs a file name" "$work/err" || fail "no message for an empty $opt"
done
cmp -s "$work/a.bmp" "$work/keep.bmp" || fail "output replaced after an empty name"

# What -o names is never harmed: a pipe and standard output get the bytes a
# file gets, a folder or a socket is refused, a dangling link gets the file
# it names (relative to the link's folder), a link loop is refused.
mkfifo "$work/pipe"
timeout 20 cat "$work/pipe" > "$work/piped.bmp" &  # a writer that never comes fails, not hangs
r "${args[@]}" -o "$work/pipe" || fail "writing into a pipe"
wait $!
cmp -s "$work/a.bmp" "$work/piped.bmp" || fail "the pipe did not get the picture"
[ -p "$work/pipe" ] || fail "the pipe was replaced"
r "${args[@]}" -o - | cat > "$work/stdout.bmp"
[ "${PIPESTATUS[0]}" = 0 ] || fail "-o - into a pipe"
cmp -s "$work/a.bmp" "$work/stdout.bmp" || fail "-o - did not write the picture"
mkdir -p "$work/folder" "$work/links"
ln -s ../made.bmp "$work/links/dangling"
ln -s loop2 "$work/loop1"
ln -s loop1 "$work/loop2"
r --size 3x2 -o "$work/links/dangling" || fail "saving through a dangling link"
[ -L "$work/links/dangling" ] && [ "$(stat -c %s "$work/made.bmp")" = 78 ] || fail "dangling link not saved through"
for refused in "folder:Is a directory" "loop1:Too many levels of symbolic links"; do
  target=$work/${refused%%:*}
  if r --size 3x2 -o "$target" 2>"$work/err"; then fail "accepted -o $target"; fi
  grep -qF "cannot write '$target': ${refused#*:}" "$work/err" || fail "no reason for -o $target: $(cat "$work/err")"
done
[ -d "$work/folder" ] && [ -L "$work/loop1" ] || fail "a refused target was replaced"
long=$work/$(printf 'n%.0s' $(seq 251)).bmp
r --size 3x2 -o "$long" && [ "$(stat -c %s "$long")" = 78 ] || fail "a name of 255 bytes"
# A write that fails part way says why and leaves the old file.
if (ulimit -f 100; trap '' XFSZ; r "${args[@]}" -o "$work/keep.bmp" 2>"$work/err"); then fail "a write past the size limit"; fi
grep -qF "cannot write '$work/keep.bmp': File too large" "$work/err" || fail "no reason for a failed write"
cmp -s "$work/a.bmp" "$work/keep.bmp" || fail "a failed write replaced the output"
ls -A "$work" | grep -q '^\.vst' && fail "a temporary file was left"

# A signal during the save of a large picture stops it with 128 + its number,
# removes the temporary file and leaves the old file; one the caller ignores
# (nohup) stays ignored.
await_temporary() {
  for _ in $(seq 3000); do
    compgen -G "$work/.vst*" >>"$work/quiet.err" && return
    sleep 0.01
  done
}
for case in TERM:143 INT:130 HUP:129 HUP:0; do
  sig=${case%:*} want=${case#*:}
  ignore=(); [ "$want" = 0 ] && ignore=(--ignore-signal="$sig")
  cp "$work/a.bmp" "$work/keep.bmp"
  env --default-signal=INT "${ignore[@]}" "$render" --settings "$work/empty.ini" --quiet --size 16000x16000 \
    -o "$work/keep.bmp" 2>"$work/err" &
  pid=$!
  await_temporary
  kill -"$sig" "$pid"
  wait "$pid"
  status=$?
  [ "$status" = "$want" ] || fail "SIG$sig during the save: exit $status, not $want"
  compgen -G "$work/.vst*" >>"$work/quiet.err" && fail "SIG$sig left a temporary file"
  if [ "$want" = 0 ]; then
    [ "$(stat -c %s "$work/keep.bmp")" = 768000054 ] || fail "an ignored SIG$sig stopped the save"
  else
    cmp -s "$work/a.bmp" "$work/keep.bmp" || fail "SIG$sig replaced the old file"
    grep -q "interrupted" "$work/err" || fail "no message for SIG$sig"
  fi
done
cp "$work/a.bmp" "$work/keep.bmp"

# --input reads a bitmap to place into; --format 8 writes 256 colours.
r --input "$work/a.bmp" --format 8 -o "$work/a8.bmp" || fail "256-colour output"
[ "$(od -An -tu2 -j28 -N2 "$work/a8.bmp" | tr -d ' ')" = 8 ] || fail "not 8-bit"
r --input "$work/a8.bmp" --place star@10,10,60,60 -o "$work/a24.bmp" || fail "reading a 256-colour file"
[ "$(stat -c %s "$work/a24.bmp")" = 921654 ] || fail "input size not kept"
# -o x.png writes PNG (in any case of the extension); --input reads it by its
# content, whatever its name, to the same picture.
r --input "$work/a.bmp" -o "$work/a.png" || fail "PNG output"
[ "$(od -An -tx1 -N8 "$work/a.png" | tr -d ' ')" = 89504e470d0a1a0a ] || fail "not a PNG"
r --input "$work/a.bmp" -o "$work/upper.PNG" || fail "PNG output to .PNG"
cmp -s "$work/a.png" "$work/upper.PNG" || fail ".PNG differs from .png"
cp "$work/a.png" "$work/png-named.bmp"
r --input "$work/png-named.bmp" -o "$work/back.bmp" || fail "reading a PNG"
cmp -s "$work/a.bmp" "$work/back.bmp" || fail "PNG round trip changed the picture"
if r --input "$work/a.bmp" --format 8 -o "$work/f8.png" 2>"$work/err"; then fail "--format 8 with .png accepted"; fi
grep -q -- "--format 8" "$work/err" || fail "no message for --format 8 with .png"
[ -e "$work/f8.png" ] && fail "--format 8 with .png wrote a file"
# An -o named for a picture format that is not written is refused, writing
# nothing; any other name gets a bitmap. --format png writes PNG whatever the
# name, also to standard output, but not under a bitmap's name.
for name in a.jpg b.JPEG c.tif d.webp e.gif f.ppm g.svg; do
  r --size 8x8 -o "$work/$name" 2>"$work/err"
  [ $? = 2 ] || fail "-o $name is not a usage error"
  grep -q "writes bitmaps .* and PNG files" "$work/err" || fail "no formats named for -o $name: $(cat "$work/err")"
  [ -e "$work/$name" ] && fail "-o $name wrote a file"
done
r --size 8x8 -o "$work/picture.dat" && [ "$(head -c 2 "$work/picture.dat")" = BM ] || fail "-o .dat is not a bitmap"
r --input "$work/a.bmp" --format png -o - > "$work/stdout.png" || fail "--format png to standard output"
cmp -s "$work/a.png" "$work/stdout.png" || fail "--format png -o - is not the PNG of -o a.png"
r --input "$work/a.bmp" --format png -o "$work/named" && cmp -s "$work/a.png" "$work/named" || fail "--format png -o named"
if r --size 8x8 --format png -o "$work/p.bmp" 2>"$work/err"; then fail "--format png -o p.bmp accepted"; fi
[ -e "$work/p.bmp" ] && fail "--format png -o p.bmp wrote a file"
r --size 8x8 --place star@0,0,8,8 --transparent --format png -o - | head -c 8 | od -An -tx1 | tr -d ' ' |
  grep -qx 89504e470d0a1a0a || fail "--transparent --format png -o - is not a PNG"
# --input - reads standard input, bitmap or PNG; an empty one is refused.
r --input - -o "$work/from-stdin.bmp" < "$work/a.bmp" && cmp -s "$work/a.bmp" "$work/from-stdin.bmp" ||
  fail "--input - from a bitmap"
cat "$work/a.png" | r --input - -o "$work/from-stdin.bmp" && cmp -s "$work/a.bmp" "$work/from-stdin.bmp" ||
  fail "--input - from a PNG in a pipe"
r --input - -o "$work/empty-in.bmp" < "$work/empty.ini" 2>"$work/err"
[ $? = 1 ] && grep -q "cannot read standard input" "$work/err" || fail "empty standard input: $(cat "$work/err")"
[ -e "$work/empty-in.bmp" ] && fail "empty standard input wrote a file"
# A colour written #RRGGBB is the colour written 0xBBGGRR.
scene=(--size 64x48 --seed 2 --place star@4,4,60,44 --place nebula@0,0,64,48)
r "${scene[@]}" -o "$work/plain.bmp" || fail "the scene to colour"
for colour in "--background:0x0080FF" "--set:Star/ColorHigh=0x0080FF" "--set:Nebula/ColorLow=0x0080FF"; do
  option=${colour%%:*} value=${colour#*:}
  hashed=${value/0x0080FF/#FF8000}
  r "${scene[@]}" "$option" "$value" -o "$work/bgr.bmp" && r "${scene[@]}" "$option" "$hashed" -o "$work/rgb.bmp" ||
    fail "render with $option $hashed"
  cmp -s "$work/bgr.bmp" "$work/rgb.bmp" || fail "$option $hashed differs from $value"
  cmp -s "$work/plain.bmp" "$work/rgb.bmp" && fail "$option $hashed had no effect"
done
for bad in "--background #FF80" "--background #GG8000" "--set Star/Radius=#FF8000" "--set Star/ColorHigh=#FF80001"; do
  # shellcheck disable=SC2086
  if r --size 8x8 $bad -o "$work/colour.bmp" 2>"$work/err"; then fail "accepted: $bad"; fi
  grep -q "colour" "$work/err" || fail "no message for: $bad"
done
[ -e "$work/colour.bmp" ] && fail "a refused colour wrote a file"
# A half-transparent red pixel shows over --background, else over black.
printf 'P6\n1 1\n255\n\377\0\0' > "$work/red.ppm"
printf 'P5\n1 1\n255\n\200' > "$work/half.pgm"
pnmtopng -alpha "$work/half.pgm" "$work/red.ppm" > "$work/alpha.png" 2>"$work/err" || fail "pnmtopng"
r --input "$work/alpha.png" --background 0x00FF00 -o "$work/over-green.bmp" || fail "PNG with alpha"
[ "$(od -An -tx1 -j54 -N3 "$work/over-green.bmp" | tr -d ' ')" = 007f80 ] || fail "alpha not over --background"
r --input "$work/alpha.png" -o "$work/over-black.bmp" || fail "PNG with alpha, no background"
[ "$(od -An -tx1 -j54 -N3 "$work/over-black.bmp" | tr -d ' ')" = 000080 ] || fail "alpha not over black"
printf 'not a bitmap' > "$work/text.bmp"
head -c 200 "$work/a.png" > "$work/short.png"
for bad in "$work/text.bmp" "$work/missing.bmp" "$work/short.png"; do
  if r --input "$bad" -o "$work/keep.bmp" 2>"$work/err"; then fail "accepted input: $bad"; fi
  [ -s "$work/err" ] || fail "no message for input: $bad"
  cmp -s "$work/a.bmp" "$work/keep.bmp" || fail "output replaced after input: $bad"
done
# --transparent: the layer laid "over" a background matches the elements
# placed on it, within the blend's truncation for the nebula and exactly over
# black for the lens flare, which adds light; far from the element (right of
# and below the box given) the layer is transparent.
samples() { pnmtoplainpnm | tr -s ' \n' '\n\n' | grep . | tail -n +5; }  # the values after the header
layered() {  # background R G B, clear from X Y, placement, width: the worst channel difference
  local bg=(${1}) box=(${2}) place=$3 width=$4 colour
  colour=$(printf '0x%02X%02X%02X' "${bg[2]}" "${bg[1]}" "${bg[0]}")
  r --size ${width}x60 --seed 3 --place "$place" --transparent -o "$work/layer.png" || fail "layer of $place"
  r --size ${width}x60 --seed 3 --place "$place" --background "$colour" -o "$work/direct.bmp" || fail "$place on $colour"
  pngtopam "$work/layer.png" | samples > "$work/colour.txt"
  pngtopam -alpha "$work/layer.png" | samples | awk '{ for (i = 0; i < 3; ++i) print }' > "$work/alpha.txt"
  bmptopnm "$work/direct.bmp" 2>>"$work/quiet.err" | samples > "$work/direct.txt"
  paste "$work/colour.txt" "$work/alpha.txt" "$work/direct.txt" | awk -v w="$width" -v bg="${bg[*]}" \
    -v cx="${box[0]}" -v cy="${box[1]}" '
    BEGIN { split(bg, under, " ") }
    { p = int((NR - 1) / 3); x = p % w; y = int(p / w); c = (NR - 1) % 3 + 1
      if ((x >= cx || y >= cy) && $2 != 0) outside = 1
      over = int(($1 * $2 + under[c] * (255 - $2) + 127) / 255); d = over - $3; if (d < 0) d = -d
      if (d > worst) worst = d }
    END { print (outside ? "outside" : worst + 0) }'
}
for bg in "128 96 64" "200 200 200" "0 0 0"; do
  worst=$(layered "$bg" "75 50" nebula@10,5,50,35 100)
  [ "$worst" -le 2 ] 2>>"$work/quiet.err" || fail "nebula layer over $bg is off by $worst"
done
worst=$(layered "0 0 0" "70 55" lensflare@20,10,50,40 80)
[ "$worst" -le 2 ] 2>>"$work/quiet.err" || fail "lens flare layer over black is off by $worst"
pngtopam -alphapam "$work/layer.png" | head -c 100 | grep -aq "TUPLTYPE RGB_ALPHA" || fail "layer has no alpha"
for bad in "--place star@0,0,9,9 --transparent -o $work/layer.bmp" \
           "--input $work/a.bmp --transparent -o $work/input.png" "--transparent -o -"; do
  # shellcheck disable=SC2086
  if r $bad 2>"$work/err"; then fail "accepted: $bad"; fi
  grep -q -- "--transparent" "$work/err" || fail "no message for: $bad"
done
[ -e "$work/layer.bmp" ] || [ -e "$work/input.png" ] && fail "a refused --transparent wrote a file"
# Planets: drawn with OpenGL without a display, the picture around them kept.
export LIBGL_ALWAYS_SOFTWARE=1
pixel() { od -An -tx1 -j$((54 + ($3 - 1 - $2) * $4 * 3 + $1 * 3)) -N3 "$5" | tr -d ' '; }  # x y height width file
planets=(--size 320x200 --seed 11 --background 0x402010 --place venus@10,10,110,110 --place moon@120,20,200,100
         --place earth@210,60,310,160)
r "${planets[@]}" -o "$work/p1.bmp" || fail "render planets"
r "${planets[@]}" -o "$work/p2.bmp" || fail "render planets again"
cmp -s "$work/p1.bmp" "$work/p2.bmp" || fail "two planet renders differ"
VASTARIA_CPU=baseline r "${planets[@]}" -o "$work/p2.bmp" || fail "render planets with VASTARIA_CPU=baseline"
cmp -s "$work/p1.bmp" "$work/p2.bmp" || fail "planets differ with VASTARIA_CPU=baseline"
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
# A planet larger than any framebuffer OpenGL makes is drawn in tiles where
# it meets the picture: this one's disc lies on it.
r --size 200x200 --background 0x402010 --place moon@-19900,-19900,20100,20100 -o "$work/huge.bmp" ||
  fail "a planet larger than any framebuffer refused"
[ "$(pixel 100 100 200 200 "$work/huge.bmp")" != 402010 ] || fail "no moon inside the huge planet's disc"
# One far wider than high samples its small disc more finely than any
# picture needs: refused with the planet's memory message, nothing written.
if r --size 64x64 --place earth@-49968,0,50032,64 -o "$work/wide.bmp" 2>"$work/err"; then
  fail "a planet far wider than high accepted"
fi
grep -q "Insufficent memory to render planet" "$work/err" || fail "the too-wide planet's message: $(cat "$work/err")"
[ -e "$work/wide.bmp" ] && fail "a too-wide planet wrote a file"

# --set and --seed take effect at the next --place, in order: the same as
# rendering the first placement, then the second into it.
r --size 160x120 --seed 3 --set Star/Radius=0.4 --place star@10,10,90,90 --seed 5 --set Star/Radius=0.2 \
  --place star@60,30,150,110 -o "$work/order.bmp" || fail "render with --set between placements"
r --size 160x120 --seed 3 --set Star/Radius=0.4 --place star@10,10,90,90 -o "$work/first.bmp" || fail "first"
r --input "$work/first.bmp" --seed 5 --set Star/Radius=0.2 --place star@60,30,150,110 -o "$work/second.bmp" ||
  fail "second"
cmp -s "$work/order.bmp" "$work/second.bmp" || fail "--set between placements not applied in order"

# A recipe gives what its options give on the command line, from any folder:
# its relative --input is its own folder's, and it starts from the built-in
# settings rather than the user's (a HOME with other settings changes nothing).
mkdir -p "$work/recipes" "$work/home/.config/Zentrik Inc."
cp "$work/first.bmp" "$work/recipes/first base.bmp"
printf '[Star]\nDropoff=3.5\n' > "$work/home/.config/Zentrik Inc./Vastaria.ini"
env -u XDG_CONFIG_HOME HOME="$work/home" "$render" --quiet --input "$work/first.bmp" --seed 5 --set Star/Radius=0.2 \
  --place star@60,30,150,110 -o "$work/user.bmp" || fail "render with the user's settings"
cmp -s "$work/second.bmp" "$work/user.bmp" && fail "the user's settings file was not read"
cat > "$work/recipes/sky.vrecipe" <<RECIPE
# a star into the first picture
   --input first base.bmp
--seed 5

--set Star/Radius=0.2
--place star@60,30,150,110
-o ignored.bmp
RECIPE
(cd "$work" && env -u XDG_CONFIG_HOME HOME="$work/home" "$render" --quiet --recipe recipes/sky.vrecipe -o "$work/replayed.bmp") ||
  fail "recipe replay"
cmp -s "$work/second.bmp" "$work/replayed.bmp" || fail "recipe differs from its command line"
[ -e "$work/ignored.bmp" ] || [ -e "$work/recipes/ignored.bmp" ] && fail "-o after the recipe did not win"
printf -- '--size 8x8\n\n--place star@1,1\n' > "$work/bad.vrecipe"
r --recipe "$work/bad.vrecipe" -o "$work/bad.bmp" 2>"$work/err"
[ $? -eq 2 ] || fail "a bad recipe line did not exit 2"
grep -q "line 3: malformed rectangle" "$work/err" || fail "a bad recipe line's message: $(cat "$work/err")"
[ -e "$work/bad.bmp" ] && fail "a bad recipe wrote a file"
# A setting the renderer does not read, or a value of the wrong form, is a
# usage error that names what would have been right, on the command line and
# on a recipe's line alike; nothing is written.
for bad in "Nebula/Intensity=0.1:did you mean Itensity?" "Nebulx/Itensity=1:did you mean Nebula?" \
           "Nebula/Bogus=1:the settings of Nebula are Dropoff, Itensity" \
           "Nebula/Itensity=abc:malformed value 'abc' for Nebula/Itensity (expected a number"; do
  setting=${bad%%:*} message=${bad#*:}
  r --size 8x8 --set "$setting" --place nebula@0,0,8,8 -o "$work/set-bad.bmp" 2>"$work/err"
  [ $? = 2 ] || fail "--set $setting is not a usage error"
  grep -qF "$message" "$work/err" || fail "--set $setting: $(cat "$work/err")"
  printf -- '--size 8x8\n--set Star/Radius=0.3\n--set %s\n--place nebula@0,0,8,8\n' "$setting" > "$work/set.vrecipe"
  r --recipe "$work/set.vrecipe" -o "$work/set-bad.bmp" 2>"$work/err"
  [ $? = 2 ] || fail "a recipe's --set $setting is not a usage error"
  grep -qF "line 3: " "$work/err" && grep -qF "$message" "$work/err" ||
    fail "a recipe's --set $setting: $(cat "$work/err")"
done
[ -e "$work/set-bad.bmp" ] && fail "a refused --set wrote a file"

# --help, --version and --recipe are refused in a recipe with their line.
for line in "--help" "--version" "--recipe $work/bad.vrecipe" "-h"; do
  printf -- '--size 8x8\n%s\n' "$line" > "$work/printing.vrecipe"
  r --recipe "$work/printing.vrecipe" -o "$work/printing.bmp" > "$work/out" 2>"$work/err"
  [ $? = 2 ] || fail "a recipe's '$line' line is not a usage error"
  grep -q "line 2: " "$work/err" || fail "no line number for a recipe's '$line': $(cat "$work/err")"
  [ -s "$work/out" ] || [ -e "$work/printing.bmp" ] && fail "a recipe's '$line' printed or wrote"
done
# A byte-order mark before the first line is skipped.
printf '\357\273\277--size 160x120\n--seed 3\n--set Star/Radius=0.4\n--place star@10,10,90,90\n' > "$work/bom.vrecipe"
r --recipe "$work/bom.vrecipe" -o "$work/bom.bmp" && cmp -s "$work/first.bmp" "$work/bom.bmp" || fail "a recipe with a BOM"

# --vary N keeps the design and moves every seed and state: 0 gives the
# recipe's own bytes, other N pictures of their own, each the same every time.
printf -- '--size 96x64\n--seed 5\n--place nebula@0,0,96,64\n--state 77\n--place starfield@0,0,96,64\n' \
  > "$work/vary.vrecipe"
r --recipe "$work/vary.vrecipe" -o "$work/vary.bmp" || fail "the recipe to vary"
for n in 0 1 2 1073741823; do
  r --recipe "$work/vary.vrecipe" --vary $n -o "$work/vary$n.bmp" &&
    r --recipe "$work/vary.vrecipe" --vary=$n -o "$work/again.bmp" || fail "--vary $n"
  cmp -s "$work/vary$n.bmp" "$work/again.bmp" || fail "--vary $n differs between runs"
done
cmp -s "$work/vary.bmp" "$work/vary0.bmp" || fail "--vary 0 is not the recipe"
for pair in "0 1" "0 2" "1 2" "0 1073741823"; do
  read -r a b <<<"$pair"
  cmp -s "$work/vary$a.bmp" "$work/vary$b.bmp" && fail "--vary $a and $b give the same picture"
done
# The star field alone, from the state the tools leave, is varied too.
r --size 64x64 --place starfield --vary 1 -o "$work/field1.bmp" && r --size 64x64 --place starfield -o "$work/field0.bmp"
cmp -s "$work/field0.bmp" "$work/field1.bmp" && fail "--vary left a star field click alone"
for bad in -1 1073741824 x ""; do
  if r --size 8x8 --vary "$bad" -o "$work/vary-bad.bmp" 2>"$work/err"; then fail "--vary '$bad' accepted"; fi
done
[ -e "$work/vary-bad.bmp" ] && fail "a refused --vary wrote a file"

[ "$failures" -eq 0 ] && echo "all renderer checks passed"
exit "$failures"
