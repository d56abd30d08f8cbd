#!/usr/bin/env bash
# Runs the editor; with "render ..." the headless renderer instead.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

if [ "${1:-}" = "render" ]; then
  shift
  exec "$VASTARIA_BUILD/vastaria-render" "$@"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "vastaria: there is no display to open the editor on; ./vastaria.sh render makes pictures without one (--help for its usage)." >&2
  exit 1
fi
exec "$VASTARIA_BUILD/vastaria" "$@"
