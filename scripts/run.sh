#!/usr/bin/env bash
# Sets up a Debian machine, builds Orvane and starts it on the local demo database.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
build_dir=${ORVANE_BUILD_DIR:-build}
exec "$build_dir/bin/orvane" "$@"
