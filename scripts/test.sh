#!/usr/bin/env bash
# Builds Lindrel and checks it, any warning of the compiler failing the build:
#   - the formatting of its code, and clang-tidy's findings on it (.clang-tidy);
#   - every test in the normal build, whose run may write at most 1.5 GB;
#   - every test again in a build with AddressSanitizer and UndefinedBehaviorSanitizer;
#   - the tests that start threads in a build with ThreadSanitizer.
# In a sanitizer's build any report fails its test. Needs no display: window tests run
# offscreen, and the test of the real program starts its own X server.
set -euo pipefail
cd "$(dirname "$0")/.."

# The bytes one run of the tests may write, as the kernel counts them for the run and every
# process it starts (what they hand to write(2) and its kin, to disk, memory or pipe).
max_written=1500000000

./scripts/build.sh -DLINDREL_WERROR=ON
./scripts/check-format.sh
./scripts/tidy.sh build/default
(
  ctest --preset default --parallel 2
  # This subshell's count holds those of the processes it waited for: ctest and, through it,
  # every test. (Read from here: inside $(...) BASHPID would be another subshell's.)
  counts="/proc/$BASHPID/io"
  written=$(awk '$1 == "wchar:" { print $2 }' "$counts")
  echo "The tests wrote $((written / 1000000)) MB (at most $((max_written / 1000000)) MB)."
  if [ "$written" -gt "$max_written" ]; then
    echo "The tests wrote more than they may: find the test that grew (ctest -R NAME under" >&2
    echo "the same count) and make its data no larger than its checks need." >&2
    exit 1
  fi
)

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize --parallel 2

cmake --preset thread >/dev/null
cmake --build --preset thread
ctest --preset thread --parallel 2
