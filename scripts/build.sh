#!/usr/bin/env bash
# Installs what Lindrel needs, then configures and builds it (build/default). Arguments go to
# the configuring: scripts/test.sh passes -DLINDREL_WERROR=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset default "$@" >/dev/null
cmake --build --preset default
