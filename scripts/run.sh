#!/usr/bin/env bash
# Builds Lindrel and starts it in a fresh copy of the sample folder (build/sample-run), which
# holds TV listings in code page 866.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
rm -rf build/sample-run
cp -r sample build/sample-run
cd build/sample-run
# The archive of the one-click run, made of the same listings.
../default/lindrel_make_sample_archive '!region.rar' *.TXT
echo "Lindrel starts in $(pwd)"
exec ../default/lindrel
