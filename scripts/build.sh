#!/usr/bin/env bash
# Configures and builds one configuration. Usage: build.sh <kind> [targets...]
# kind: release | sanitize | tsan. The build folder is printed on stdout. The configure and
# build output goes to <build folder>/build.log and is shown (on stderr) only when the build
# fails; TARNIX_VERBOSE=1 streams it to stderr instead. Compiler warnings are always shown, and
# with TARNIX_WARNINGS_FATAL=1 (CI) a build that prints one fails.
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
mkdir -p "$dir"
log="$dir/build.log"

build() {
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${extra[@]}"
    if [ $# -gt 0 ]; then
        cmake --build "$dir" -j "$jobs" --target "$@"
    else
        cmake --build "$dir" -j "$jobs"
    fi
}

if [ "${TARNIX_VERBOSE:-0}" = 1 ]; then
    build "$@" >&2
else
    echo "Building $kind${*:+ ($*)}: log in $log" >&2
    if ! build "$@" >"$log" 2>&1; then
        cat "$log" >&2
        echo "Build failed ($kind): the log above is also in $log" >&2
        exit 1
    fi
    # The build stays free of warnings: a hidden log would let them pile up unseen.
    if grep -q "warning:" "$log"; then
        grep -A3 "warning:" "$log" >&2
        echo "The build ($kind) printed warnings: see $log" >&2
        if [ "${TARNIX_WARNINGS_FATAL:-0}" = 1 ]; then exit 1; fi
    fi
fi
echo "$dir"
