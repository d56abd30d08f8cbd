#!/usr/bin/env bash
# cmake --install into a fresh prefix, then the installed programs as the
# desktop starts them: the layout of bin/ and share/, the desktop entry
# (desktop-file-validate) and the AppStream metainfo (appstreamcli), the
# manual pages (man -l), which must name every option each program's --help
# names and every setting of every tool, the bash completion driven as bash
# drives it, the renderer's --version and a small render equal to the build
# tree's, the editor's own options and the editor without a display naming
# the renderer; on a private Xvfb display the editor started by the entry's
# Exec line with a picture, which must open and find its help and Library
# under the prefix, and a file named like an option after "--". Last, cpack
# makes the Debian package, whose contents are listed into ARTIFACT_DIR and
# which lintian must pass without errors.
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
# The desktop entry and the metainfo carry the application's one id.
metainfo=$(ls "$prefix"/share/metainfo/*.metainfo.xml 2>>"$work/quiet.err")
[ "$(wc -w <<<"$metainfo")" = 1 ] || fail "share/metainfo holds '$metainfo', not one metainfo file"
app_id=$(basename "$metainfo" .metainfo.xml)
entry=$prefix/share/applications/$app_id.desktop
[ -f "$entry" ] || fail "no share/applications/$app_id.desktop beside the metainfo"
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

# ---- the AppStream metainfo -----------------------------------------------
tag() { sed -n "s:.*<$1[^>]*>\(.*\)</$1>.*:\1:p" "$metainfo"; }
[ "$(tag id)" = "$app_id" ] || fail "the metainfo's id is '$(tag id)', its file's name $app_id"
[ "$(tag launchable)" = "$app_id.desktop" ] || fail "the metainfo launches '$(tag launchable)'"
[ "$(tag project_license)" = MIT ] || fail "the metainfo's licence is '$(tag project_license)'"
grep -q '<content_rating type="oars-1.1"' "$metainfo" && grep -q '<screenshot type="default">' "$metainfo" ||
  fail "the metainfo lacks its content rating or its screenshot"
command -v appstreamcli >>"$work/quiet.err" || fail "appstreamcli is missing (scripts/setup.sh installs appstream)"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.txt" 2>&1 ||
  fail "appstreamcli refuses the metainfo: $(cat "$work/appstream.txt")"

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

# ---- the manual pages and the completion ------------------------------------
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
# The options a program's --help names: each word that starts with a dash
# after a blank, a bracket or the like.
options_of() {
  "${nodisplay[@]}" "$1" --help | grep -oE -- '(^|[^[:alnum:]-])--?[[:alpha:]][[:alnum:]-]*' |
    grep -oE -- '--?[[:alpha:]].*' | sort -u
}
# The settings --help TOOL lists: the first column of its table.
settings_of() { "$prefix/bin/vastaria-render" --help "$1" | sed -n '/^Setting  /,$p' | tail -n +2 | sed 's/  .*//'; }
for program in vastaria vastaria-render; do
  page=$prefix/share/man/man1/$program.1.gz
  [ -f "$page" ] || fail "no share/man/man1/$program.1.gz"
  LC_ALL=C MANWIDTH=200 man --warnings -l "$page" >"$artifacts/$program.1.txt" 2>"$work/man.err" &&
    [ ! -s "$work/man.err" ] && grep -q "^NAME" "$artifacts/$program.1.txt" ||
    fail "man -l $program.1.gz: $(cat "$work/man.err")"
  options=$(options_of "$prefix/bin/$program") && [ -n "$options" ] || fail "$program --help names no options"
  for option in $options; do
    grep -qE -- "(^|[^[:alnum:]-])$option([^[:alnum:]-]|$)" "$artifacts/$program.1.txt" ||
      fail "man $program does not describe $option, which $program --help names"
  done
done

# The bash completion as bash calls it: COMP_WORDS up to the word completed;
# the candidates come one a line.
completion=$prefix/share/bash-completion/completions/vastaria-render
[ -f "$completion" ] || fail "no share/bash-completion/completions/vastaria-render"
zsh_completion=$prefix/share/zsh/vendor-completions/_vastaria-render
[ -f "$zsh_completion" ] || fail "no share/zsh/vendor-completions/_vastaria-render"
if command -v zsh >>"$work/quiet.err"; then
  zsh -n "$zsh_completion" 2>"$work/zsh.err" || fail "zsh cannot read $zsh_completion: $(cat "$work/zsh.err")"
fi
completions() {
  # shellcheck disable=SC2016 # expanded by the inner bash
  bash -c 'source "$1" && shift && COMP_WORDS=("$@") && COMP_CWORD=$(($# - 1)); _vastaria_render;
           printf "%s\n" "${COMPREPLY[@]}"' completion "$completion" "$prefix/bin/vastaria-render" "$@"
}
offers() {  # offers CANDIDATE WORD...: completing the last word offers the candidate
  local candidate=$1
  shift
  completions "$@" | grep -qxF -- "$candidate" || fail "completing '$*' offers no '$candidate' but: $(completions "$@")"
}
files=$work/files
mkdir -p "$files/folder" && touch "$files/a.bmp" "$files/B.PNG" "$files/c.jpg" "$files/sky.vrecipe" "$files/my.ini"
while read -r offered words; do
  # shellcheck disable=SC2086 # the words of the table's line
  offers "$offered" $words
done <<TABLE
nebula --place ne
earth --help ea
png --format p
$files/a.bmp --input $files/
$files/B.PNG -o $files/
$files/folder --paste $files/
$files/sky.vrecipe --recipe $files/
$files/my.ini --settings $files/
Nebula/Itensity= --set Nebula/It
TABLE
for words in "--input $files/c" "--recipe $files/a" "--place zz"; do
  # shellcheck disable=SC2086
  [ -z "$(completions $words)" ] || fail "completing '$words' offers $(completions $words)"
done
for option in $(options_of "$prefix/bin/vastaria-render"); do offers "$option" -; done
# Each tool has its section in the manual page, which names each of its
# settings as --help TOOL does, and the completion of --set offers each.
tools=$(completions --place '')
[ "$(wc -l <<<"$tools")" -ge 11 ] || fail "completing --place offers only $tools"
for tool in $tools; do
  [ "$tool" = select ] && continue
  grep -qx "   $tool" "$artifacts/vastaria-render.1.txt" || fail "man vastaria-render has no section of $tool"
  while read -r setting; do
    grep -qF -- "$setting" "$artifacts/vastaria-render.1.txt" || fail "man vastaria-render lacks $setting"
    offers "${setting// /\\ }=" --set "${setting%%/*}/"
  done < <(settings_of "$tool")
done

# ---- the installed editor's own options ------------------------------------
# No display is needed to print; an unknown option is refused with the usage.
"${nodisplay[@]}" "$prefix/bin/vastaria" --help >"$work/help.txt" 2>"$work/help.err" &&
  grep -q '^usage: vastaria ' "$work/help.txt" || fail "vastaria --help says: $(cat "$work/help.txt" "$work/help.err")"
editor_version=$("${nodisplay[@]}" "$prefix/bin/vastaria" --version) || fail "vastaria --version failed"
[ "$editor_version" = "${version/vastaria-render/vastaria}" ] ||
  fail "vastaria --version says '$editor_version', the renderer '$version'"
grep -q 'MIT License' <<<"$version" || fail "--version names no licence: $version"
"${nodisplay[@]}" "$prefix/bin/vastaria" --frobnicate >"$work/refused.out" 2>"$work/refused.err"
status=$?
[ "$status" = 2 ] && [ ! -s "$work/refused.out" ] && grep -q "unknown option '--frobnicate'" "$work/refused.err" &&
  grep -q '^usage: vastaria ' "$work/refused.err" ||
  fail "an unknown option ended with $status: $(cat "$work/refused.out" "$work/refused.err")"
# The installed programs carry no path of the tree they were built from, but
# in their debug information, which a package strips; a sanitizer build names
# its sources in its checks, so it is not asked.
source_dir=$(sed -n 's/^Vastaria_SOURCE_DIR:STATIC=//p' "$build/CMakeCache.txt")
if ! grep -q '^VASTARIA_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  for program in vastaria vastaria-render; do
    objcopy --strip-debug "$prefix/bin/$program" "$work/$program.stripped" ||
      fail "objcopy could not strip bin/$program"
    ! grep -qaF "$source_dir" "$work/$program.stripped" || fail "bin/$program holds the source path $source_dir"
  done
fi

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

# ---- the Debian package ------------------------------------------------------
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1 ||
  fail "cpack -G DEB: $(tail -20 "$work/cpack.log")"
deb=$(ls "$work"/deb/*.deb)
field() { dpkg-deb -f "$deb" "$1"; }
number=$(sed -n '1s/^vastaria-render //p' <<<"$version")
[ "$(field Package) $(field Version)" = "vastaria $number" ] || fail "the package is $(field Package) $(field Version)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "the package names no maintainer or description"
field Depends | grep -q 'libqt6widgets6' || fail "the package's Depends lacks Qt's widgets: $(field Depends)"
dpkg-deb -c "$deb" | awk '{print $NF}' >"$artifacts/deb-contents.txt"
for path in bin/vastaria bin/vastaria-render share/man/man1/vastaria.1.gz share/man/man1/vastaria-render.1.gz \
            share/applications/"$app_id".desktop share/metainfo/"$app_id".metainfo.xml \
            share/bash-completion/completions/vastaria-render share/doc/vastaria/copyright \
            share/vastaria/help/vastariahelp.htm share/vastaria/Library/Star.bmp; do
  grep -qx "./usr/$path" "$artifacts/deb-contents.txt" || fail "the package lacks /usr/$path"
done
command -v lintian >>"$work/quiet.err" || fail "lintian is missing (scripts/setup.sh installs it)"
lintian --tag-display-limit 0 "$deb" >"$artifacts/lintian.txt" 2>&1
! grep -q '^E:' "$artifacts/lintian.txt" || fail "lintian: $(grep '^E:' "$artifacts/lintian.txt")"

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
# After "--" a file may start with a dash.
kill "$editor_pid" && wait "$editor_pid"
editor_pid=
"$built_render" "${args[@]}" -o "$work/-x.bmp" || fail "the render of -x.bmp"
dashed_window() { xdotool search --onlyvisible --name '^-x.bmp - Vastaria$' >>"$work/quiet.err" 2>&1; }
start_program "$prefix/bin/vastaria" -- -x.bmp
wait_for 30 "the window of -x.bmp" dashed_window
echo "install_test: installed into $prefix; the entry started the editor on star.png, and -- -x.bmp opened"
exit 0
