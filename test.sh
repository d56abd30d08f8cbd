#!/usr/bin/env bash
# Builds Vastaria and runs its tests: the unit and end-to-end tests in build/,
# the same again built with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/, and the bitmap reader's fuzz targets for a bounded time
# (VASTARIA_FUZZ_SECONDS, 60 by default). The exit status fails when any fails.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
status=0
(cd "$VASTARIA_BUILD" && ctest --output-on-failure -j"$(nproc)") || status=1

asan="$VASTARIA_ROOT/build-asan"
if [ ! -f "$asan/build.ninja" ]; then
  cmake -S "$VASTARIA_ROOT" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVASTARIA_SANITIZE=ON \
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >&2
fi
if cmake --build "$asan" >&2; then
  # The leak checker's tracking of dynamic thread-local storage misreads the
  # blocks of the dlopen'ed Mesa drivers and crashes at exit, depending on
  # the size of the environment; the OpenGL tests need it off.
  (cd "$asan" && ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}intercept_tls_get_addr=0" \
     ctest --output-on-failure -j"$(nproc)") || status=1
else
  status=1
fi

"$VASTARIA_ROOT/scripts/fuzz.sh" "${VASTARIA_FUZZ_SECONDS:-60}" || status=1
exit "$status"
