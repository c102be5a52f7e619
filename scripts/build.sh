#!/usr/bin/env bash
# Configures and builds one configuration. Usage: build.sh <kind> [targets...]
# kind: release | sanitize | tsan. Build output goes to stderr; the build folder is printed on stdout.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-release}"; shift || true

case "$kind" in
    release)  type=Release;        extra=() ;;
    sanitize) type=RelWithDebInfo; extra=(-DTARNIX_SANITIZE=ON -DTARNIX_BUILD_BENCH=OFF) ;;
    tsan)     type=RelWithDebInfo; extra=(-DTARNIX_TSAN=ON -DTARNIX_BUILD_BENCH=OFF) ;;
    *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac

dir="$root/build/$kind"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
jobs="${TARNIX_JOBS:-$(nproc)}"

cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${extra[@]}" >/dev/null
if [ $# -gt 0 ]; then
    cmake --build "$dir" -j "$jobs" --target "$@" >&2
else
    cmake --build "$dir" -j "$jobs" >&2
fi
echo "$dir"
