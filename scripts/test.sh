#!/usr/bin/env bash
# Builds Lindrel, checks the formatting of its code, and runs every test twice: in the normal
# build, then in a build with AddressSanitizer and UndefinedBehaviorSanitizer, where any report
# fails the test. Needs no display: window tests run offscreen, and the test of the real program
# starts its own X server.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
./scripts/check-format.sh
ctest --preset default --parallel 2

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize --parallel 2
