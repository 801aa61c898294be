#!/usr/bin/env bash
# Builds what running Lindrel needs and starts it in a fresh copy of the sample folder
# (build/sample-run), which holds TV listings in code page 866 and their archive.
set -euo pipefail
cd "$(dirname "$0")/.."
# The window needs a display; say so before minutes of building, not after.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: Lindrel's window needs a display (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
  echo "Run it on the desktop, or run ./scripts/test.sh, which needs none." >&2
  exit 2
fi
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target lindrel lindrel_window lindrel_make_sample_archive
rm -rf build/sample-run
cp -r sample build/sample-run
cd build/sample-run
# The archive of the one-click run, made of the same listings.
../default/lindrel_make_sample_archive '!region.rar' *.TXT
echo "Lindrel starts in $(pwd)"
exec ../default/lindrel
