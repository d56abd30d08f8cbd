#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer in build-tsan/ and runs those that
# render rows on several threads. Not part of test.sh: the build takes a few
# minutes. Exit status 0 when every test passes without a race report.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-tsan"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread >&2
fi
cmake --build "$build" --target vastaria_tests >&2
export TSAN_OPTIONS="halt_on_error=1 exitcode=66"
"$build/tests/vastaria_tests" \
  --gtest_filter='ParallelRows*:Star.*:CloudElements*:Nebula*:InterstellarGas*:Vortex*:LensFlare*'
