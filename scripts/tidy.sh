#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy on every source of the project (the build's
# compile_commands.json names them; generated files are left out), each finding an error.
#
#   scripts/tidy.sh [BUILD_FOLDER [FILE_REGEX]]   (build/default and every source by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
[ -f "$build/compile_commands.json" ] || {
  echo "$build/compile_commands.json is missing: configure the build first" >&2
  exit 2
}
# Sources of the project only: what the build generates (moc, uic, rcc, the build's
# configuration) lies under the build folder.
project=$(pwd)
sources=${2:-"^$project/(app|bench|cli|convert|extract|fileio|fuzz|jobs|settings|shortcut|tests|tools|words)/"}
# The build is made by GCC: clang-tidy's clang need not know every warning option it was given,
# and its own warnings are not findings (the build judges warnings, with -Werror where asked).
# Its progress lines and counts of what it left out are dropped, the findings kept.
set +e
run-clang-tidy -quiet -p "$build" -j "$(nproc)" -extra-arg=-Wno-unknown-warning-option -extra-arg=-Wno-error \
  "$sources" 2>&1 | sed 's/\x1b\[[0-9;]*m//g' |
  grep -v -E '^[0-9]+ warnings?( and [0-9]+ errors?)? generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter=|^clang-tidy(-[0-9]+)? |^Running clang-tidy|^$'
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] && echo "clang-tidy: no findings"
exit "$status"
