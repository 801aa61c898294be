#!/usr/bin/env bash
# Builds Lindrel and runs every test. Needs no display: window tests run offscreen, and the
# test of the real program starts its own X server.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
ctest --preset default --parallel 2
