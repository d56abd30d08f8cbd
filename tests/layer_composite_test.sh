#!/usr/bin/env bash
# A --transparent layer laid over a photo by ImageMagick must give what
# placing the same elements on that photo gives. Exit 0 passed, 1 failed,
# 77 skipped (no ImageMagick).
set -u
render=$1
# ImageMagick itself: the first convert on the PATH may be something else.
im=
for candidate in /usr/bin/convert-im6.q16 /usr/bin/convert; do
  [ -x "$candidate" ] && { im=$candidate; break; }
done
[ -n "$im" ] || { echo "SKIP: ImageMagick's convert is not installed"; exit 77; }
# shellcheck source=render_session.sh
source "$(dirname "$0")/render_session.sh"
# The largest difference of any channel of two pictures, 0 to 255.
largest() {
  "$im" "$1" "$2" -compose difference -composite -separate -evaluate-sequence max \
    -format '%[fx:round(maxima*255)]' info:
}

# The "photo": a gradient, stored as the renderer stores a picture.
"$im" -size 320x240 gradient:'#203a5c-#e8c89a' -depth 8 "$work/gradient.png" || fail "make the gradient"
r --input "$work/gradient.png" -o "$work/photo.png" || fail "store the photo"

# Element, seed, bound: blending elements lose at most 1 to each of the two
# truncating blends; Venus's and Earth's clouds blend over their surface once
# more. The elements that add light have no bound (their layer is the
# nearest straight-alpha match); their largest difference is reported.
cases=(
  "nebula@20,20,300,220 5 2" "gas@0,0,320,240 3 2" "vortex@40,20,280,220 5 2" "star@60,40,260,200 4 2"
  "moon@-40,100,120,260 5 2" "venus@40,40,280,240 4 3" "earth@60,20,260,220 2 3"
  "starfield 5 -" "cluster@20,20,300,220 5 -" "lensflare@40,40,280,200 5 -"
)
for c in "${cases[@]}"; do
  read -r place seed bound <<<"$c"
  r --size 320x240 --seed "$seed" --place "$place" --transparent -o "$work/layer.png" || fail "layer of $place"
  r --input "$work/photo.png" --seed "$seed" --place "$place" -o "$work/placed.png" || fail "place $place"
  # A bitmap keeps ImageMagick's result rounded to 8 bits.
  "$im" "$work/photo.png" "$work/layer.png" -composite "$work/composite.bmp" || fail "composite $place"
  diff=$(largest "$work/composite.bmp" "$work/placed.png")
  if [ "$bound" = - ]; then
    echo "$place adds light: largest difference $diff"
  elif ! [ "$diff" -le "$bound" ] 2>>"$work/quiet.err"; then
    fail "$place over the photo differs by $diff (at most $bound)"
  fi
done

# ImageMagick's own PNG writer cuts its 16-bit result to 8 bits with up to
# one more of error than rounding.
r --size 320x240 --seed 5 --place nebula@20,20,300,220 --transparent -o "$work/layer.png"
r --input "$work/photo.png" --seed 5 --place nebula@20,20,300,220 -o "$work/placed.png"
"$im" "$work/photo.png" "$work/layer.png" -composite "$work/composite.png"
diff=$(largest "$work/composite.png" "$work/placed.png")
[ "$diff" -le 3 ] 2>>"$work/quiet.err" || fail "nebula composited to PNG differs by $diff (at most 3)"

[ "$failures" -eq 0 ] && echo "layer composite: all passed"
exit $((failures > 0))
