#!/usr/bin/env bash
# Runs the editor; with "render ..." the headless renderer instead.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

if [ "${1:-}" = "render" ]; then
  shift
  exec "$VASTARIA_BUILD/vastaria-render" "$@"
fi
if [ -x "$VASTARIA_BUILD/vastaria" ]; then
  exec "$VASTARIA_BUILD/vastaria" "$@"
fi
# Until the editor is built, show what the renderer makes.
demo="$VASTARIA_BUILD/demo.bmp"
"$VASTARIA_BUILD/vastaria-render" --size 640x480 --seed 7 \
  --place starfield --place cluster@100,100,300,260 --place star@400,50,600,250 -o "$demo"
echo "Wrote a demo picture to $demo"
