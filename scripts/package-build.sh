#!/usr/bin/env bash
# The build a distribution makes: configured with -DBUILD_TESTING=OFF in a
# folder of its own (build-package/, nothing taken from build/), it must find
# no GoogleTest or Google Benchmark, build the programs and their data, and
# install them into a scratch prefix with the manual pages, the completion,
# the metainfo and the licence.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-package
if [ ! -f "$out/build.ninja" ]; then
  cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >&2
fi
cmake --build "$out" >&2
if grep -qE '^(GTest|benchmark|Qt6Test)_DIR:' "$out/CMakeCache.txt"; then
  echo "Packagers' build: looked for a test library: $(grep -E '^(GTest|benchmark|Qt6Test)_DIR:' "$out/CMakeCache.txt")" >&2
  exit 1
fi
prefix=$(mktemp -d "${TMPDIR:-/tmp}/vastaria-package.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$out" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log" >&2; rm -f "$prefix.log"; exit 1; }
rm -f "$prefix.log"
for path in bin/vastaria bin/vastaria-render share/man/man1/vastaria.1.gz share/man/man1/vastaria-render.1.gz \
            share/bash-completion/completions/vastaria-render share/doc/vastaria/copyright \
            share/vastaria/help/vastariahelp.htm share/vastaria/Library/Star.bmp; do
  [ -e "$prefix/$path" ] || { echo "Packagers' build: installs no $path" >&2; exit 1; }
done
[ -n "$(ls "$prefix"/share/metainfo/*.metainfo.xml)" ] || { echo "Packagers' build: installs no metainfo" >&2; exit 1; }
echo "Packagers' build: the programs and their data built and installed without the tests" >&2
