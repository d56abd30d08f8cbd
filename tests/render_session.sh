# Sourced by the renderer's command-line tests: the scratch folder $work,
# removed however the test ends; fail, which counts and goes on; and r,
# the renderer ($render) on empty settings, without progress output.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
: >"$work/empty.ini"
r() { "$render" --settings "$work/empty.ini" --quiet "$@"; }
