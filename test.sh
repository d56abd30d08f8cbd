#!/usr/bin/env bash
# Builds Vastaria and runs its tests; the exit status is ctest's.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
cd "$VASTARIA_BUILD"
ctest --output-on-failure -j"$(nproc)"
