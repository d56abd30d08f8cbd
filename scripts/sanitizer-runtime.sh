# Sourced by test.sh, tsan-check.sh and fuzz.sh. A sanitizer's runtime is a
# package of its own (libasan8, libubsan1, libtsan2 for g++; libclang-rt-14-dev
# for clang's libFuzzer); without it the build would fail at its first link.
#   vastaria_sanitizer_works SCRATCH_DIR COMPILER FLAG...
# True when COMPILER links and runs an empty program with the flags; else
# false with the compiler's first complaint in vastaria_sanitizer_problem.
vastaria_sanitizer_works() {
  local dir=$1 compiler=$2
  shift 2
  vastaria_sanitizer_problem="cannot make the folder $dir"
  mkdir -p "$dir" || return 1
  vastaria_sanitizer_problem=
  printf 'int main() { return 0; }\n' >"$dir/probe.cpp"
  # libFuzzer brings its own main; the probe then gets a fuzz entry point.
  [[ " $* " == *fuzzer* ]] &&
    printf '#include <cstddef>\n#include <cstdint>\nextern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n' \
      >"$dir/probe.cpp"
  if [ -z "$(command -v "$compiler")" ]; then
    vastaria_sanitizer_problem="$compiler is missing"
    return 1
  fi
  if ! "$compiler" "$@" "$dir/probe.cpp" -o "$dir/probe" 2>"$dir/probe.log" ||
     ! "$dir/probe" -runs=0 2>>"$dir/probe.log" >>"$dir/probe.log"; then
    vastaria_sanitizer_problem="its runtime is missing: $(grep -m1 -i 'error\|cannot' "$dir/probe.log" ||
      head -n1 "$dir/probe.log")"
    [ -s "$dir/probe.log" ] || vastaria_sanitizer_problem="a program built with $* does not run"
    return 1
  fi
}
