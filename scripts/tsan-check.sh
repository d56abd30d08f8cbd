#!/usr/bin/env bash
# Builds the two test programs with ThreadSanitizer in build-tsan/ and runs
# the tests that render on several threads: the row scheduler, every
# per-pixel element, the planets (Mesa's own threads draw them), the edit
# history's compression in bands and a change's compression beside the next
# step's render, the PNG writer's and reader's stripes, the autosave's timer, and the editor's renders
# with their message pumping, Escape and the mouse during a render. Only
# those two programs are built. Exit status 0 when every test passes
# without a race report; when the compiler has no ThreadSanitizer runtime it
# says so and exits 0, so test.sh goes on without it.
#   VASTARIA_TSAN_JOBS: parallel tests (default: the number of processors)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-tsan"
mkdir -p "$build"

source "$root/scripts/sanitizer-runtime.sh"
if ! vastaria_sanitizer_works "$build/sanitizer-probe" c++ -fsanitize=thread; then
  echo "ThreadSanitizer: skipped ($vastaria_sanitizer_problem)" >&2
  exit 0
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS=-fsanitize=thread -DCMAKE_CXX_FLAGS=-fsanitize=thread \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >&2
fi
cmake --build "$build" --target vastaria_tests vastaria_editor_tests >&2

# A parameterised test's name starts with its suite and a slash.
core='ParallelRows|Star|StarField|CloudElements|Nebula|InterstellarGas|Vortex|LensFlare|Placement|PlanetTest|SphereRenderer|CompressedPixels|PngWriterTest|PngStripeReader|EditHistoryTest|DesignTest'
editor='EditorTest\.(ADragWithEachTool|EscapeDuring|ClicksAndShortcutsWait|AButtonReleasedDuringARender|AMessageDuringARender)'
dialogs='ElementDialogTest|EveryElementDialogTest|PlanetDialogTest|AutosaveTimer|AutosaveStore'
export TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS }halt_on_error=1 exitcode=66 second_deadlock_stack=1 suppressions=$root/scripts/tsan.supp"
cd "$build"
ctest --output-on-failure -j"${VASTARIA_TSAN_JOBS:-$(nproc)}" -R "^(($core)[./]|$editor|($dialogs)\.)"
