#!/usr/bin/env bash
# Checks that every C++ file of the project is formatted as the root .clang-format says; lists
# the files that are not. Fix them with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' ':!:tests/data/**') # real texts are data
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/lindrel-format.$$; then
  grep ': error:' /tmp/lindrel-format.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /' >&2
  rm -f /tmp/lindrel-format.$$
  exit 1
fi
rm -f /tmp/lindrel-format.$$
