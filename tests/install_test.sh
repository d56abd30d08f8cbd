#!/usr/bin/env bash
# cmake --install into a fresh prefix, then the installed programs as the
# desktop starts them: the layout of bin/ and share/, the desktop entry
# (desktop-file-validate when present), the renderer's --version and a small
# render equal to the build tree's, the editor without a display naming the
# renderer, and on a private Xvfb display the editor started by the entry's
# Exec line with a picture, which must open and find its help and Library
# under the prefix.
#
#   install_test.sh BUILD_DIR BUILT_RENDERER ARTIFACT_DIR
#
# Exit 0 passed, 1 failed, 77 skipped the editor: Xvfb cannot start here.
set -u
build=$(realpath "$1")
built_render=$(realpath "$2")
artifacts=$3

# shellcheck source=display_session.sh
source "$(dirname "$0")/display_session.sh"
begin_session vastaria-install
prefix=$work/prefix
rm -rf "$artifacts" && mkdir -p "$artifacts" || { echo "FAIL: cannot make $artifacts"; exit 1; }
fail() {
  echo "FAIL: $*" >&2
  cp "$work/events.log" "$work/editor.err" "$artifacts/" 2>>"$work/quiet.err"
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install"; }

# ---- the layout -------------------------------------------------------------
for program in vastaria vastaria-render; do
  [ -x "$prefix/bin/$program" ] || fail "no bin/$program"
done
entry=$prefix/share/applications/vastaria.desktop
[ -f "$entry" ] || fail "no share/applications/vastaria.desktop"
[ -f "$prefix/share/vastaria/help/vastariahelp.htm" ] || fail "no share/vastaria/help/vastariahelp.htm"
for picture in Earth Flare Moon Nebula Star StarField; do
  [ -f "$prefix/share/vastaria/Library/$picture.bmp" ] || fail "no Library/$picture.bmp"
done
# Each icon a PNG of its size: the signature, then the header's width and height.
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/vastaria.png
  [ -f "$icon" ] || fail "no icon of $size pixels"
  [ "$(od -An -tx1 -N8 "$icon" | tr -d ' ')" = 89504e470d0a1a0a ] || fail "$icon is not a PNG file"
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3 * 256 + $4, $7 * 256 + $8}')
  [ "$w $h" = "$size $size" ] || fail "$icon is $w x $h"
done

# ---- the desktop entry -----------------------------------------------------
key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Name)" = Vastaria ] || fail "Name is '$(key Name)'"
[ "$(key Icon)" = vastaria ] || fail "Icon is '$(key Icon)'"
for type in image/bmp image/png application/x-vastaria-recipe; do
  key MimeType | tr ';' '\n' | grep -qx "$type" || fail "MimeType lacks $type"
done
# The project type the entry names is known to the desktop by its glob.
mime=$prefix/share/mime/packages/vastaria-recipe.xml
[ -f "$mime" ] || fail "no share/mime/packages/vastaria-recipe.xml"
grep -q '<mime-type type="application/x-vastaria-recipe">' "$mime" && grep -q '<glob pattern="\*\.vrecipe"/>' "$mime" ||
  fail "$mime does not give application/x-vastaria-recipe the glob *.vrecipe"
if command -v xmllint >>"$work/quiet.err"; then
  xmllint --noout "$mime" || fail "$mime is not well-formed"
fi
exec_line=$(key Exec)
[ "${exec_line%% *}" = vastaria ] && [[ "$exec_line" == *%f* ]] || fail "Exec is '$exec_line'"
if command -v desktop-file-validate >>"$work/quiet.err"; then
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
else
  echo "install_test: desktop-file-validate is missing (scripts/setup.sh installs desktop-file-utils)"
fi

# ---- the installed renderer ----------------------------------------------
mkdir -p "$work/home" "$work/runtime" && chmod 700 "$work/runtime"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
version=$("$prefix/bin/vastaria-render" --version) || fail "vastaria-render --version"
[ "$version" = "$("$built_render" --version)" ] || fail "the installed --version says '$version'"
[[ "$version" =~ ^vastaria-render\ [0-9]+\.[0-9]+$'\n'Build:\ \  ]] || fail "--version says '$version'"
: >"$work/empty.ini"
args=(--settings "$work/empty.ini" --quiet --size 96x64 --seed 3 --place nebula@0,0,96,64 --place star@20,8,76,56)
"$prefix/bin/vastaria-render" "${args[@]}" -o "$work/star.png" || fail "the installed renderer's render"
"$built_render" "${args[@]}" -o "$work/built.png" || fail "the built renderer's render"
cmp -s "$work/star.png" "$work/built.png" || fail "the installed renderer draws otherwise than the built one"

# ---- the installed editor without a display -------------------------------
# Started by name, as the desktop does, and by its path: either way it names
# the renderer so that the name runs as given.
for started in vastaria "$prefix/bin/vastaria"; do
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$prefix/bin:$PATH" "$started" 2>&1 >>"$work/quiet.err")
  status=$?
  [ "$status" = 1 ] || fail "without a display $started ended with $status: $said"
  renderer=$(sed -n 's/.*is set); \(.*\) makes pictures without one.*/\1/p' <<<"$said")
  [ "$renderer" = "$started-render" ] || fail "without a display $started says: $said"
  env PATH="$prefix/bin:$PATH" "$renderer" --version >>"$work/quiet.err" || fail "$renderer, which $started names, does not run"
done

# ---- the editor, started as the desktop entry says -------------------------
require_tools Xvfb xdotool
log=$work/events.log
read -r -a command <<<"${exec_line//%f/$work/star.png}"
opened_window() {
  win=$(xdotool search --onlyvisible --name '^star.png - Vastaria$' 2>>"$work/quiet.err" | head -n1) && [ -n "$win" ]
}
start_on_display 30 opened_window env PATH="$prefix/bin:$PATH" "${command[@]}"
xwd -silent -id "$win" 2>>"$work/quiet.err" | xwdtopnm 2>>"$work/quiet.err" | pnmtopng >"$artifacts/installed-editor.png" 2>>"$work/quiet.err"
grep -qx "opened $work/star.png" "$log" || fail "the picture did not open: $(cat "$log")"
grep -qx "help $prefix/share/vastaria/help/vastariahelp.htm" "$log" || fail "help from elsewhere: $(grep '^help' "$log")"
grep -qx "library $prefix/share/vastaria/Library" "$log" || fail "Library from elsewhere: $(grep '^library' "$log")"
echo "install_test: installed into $prefix; the entry started the editor on star.png"
exit 0
