#!/usr/bin/env bash
# Builds Vastaria and runs its tests: the unit and end-to-end tests in build/;
# the same again built with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/; the threaded renders and the editor's renders with their
# message pumping built with ThreadSanitizer in build-tsan/
# (scripts/tsan-check.sh); then every fuzz target's kept corpus replayed and
# the targets fuzzed for a bounded time (scripts/fuzz.sh,
# VASTARIA_FUZZ_SECONDS, 60 by default). A sanitizer build whose runtime is
# missing says so and is skipped; the exit status fails when any run fails.
# After the first run, a packagers' build without the tests is made and
# installed in build-package/ (scripts/package-build.sh).
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
source "$VASTARIA_ROOT/scripts/sanitizer-runtime.sh"
status=0
(cd "$VASTARIA_BUILD" && ctest --output-on-failure -j"$(nproc)") || status=1
# What a distribution builds: tests off, in build-package/.
"$VASTARIA_ROOT/scripts/package-build.sh" || status=1

asan="$VASTARIA_ROOT/build-asan"
if ! vastaria_sanitizer_works "$asan/sanitizer-probe" c++ -fsanitize=address,undefined; then
  echo "AddressSanitizer: skipped ($vastaria_sanitizer_problem)" >&2
else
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
fi

"$VASTARIA_ROOT/scripts/tsan-check.sh" || status=1
"$VASTARIA_ROOT/scripts/fuzz.sh" "${VASTARIA_FUZZ_SECONDS:-60}" || status=1
exit "$status"
