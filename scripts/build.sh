#!/usr/bin/env bash
# Configures and builds Orvane in build/ (Ninja, warnings on).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${ORVANE_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${ORVANE_BUILD_TYPE:-RelWithDebInfo} "$@"
cmake --build "$build_dir" --parallel "$(nproc)"
