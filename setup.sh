#!/usr/bin/env bash
# Set up, build and start Tarvik, or build and run its tests.
#   ./setup.sh run [design.ucm]   install what is missing, build, start the editor
#   ./setup.sh test               install what is missing, build the test build, run every test
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

build_packages=(cmake g++ make libforms-dev libexpat1-dev libx11-dev xfonts-base xfonts-75dpi xfonts-100dpi)
test_packages=(libgtest-dev xvfb xdotool x11-utils imagemagick libxml2-utils ghostscript poppler-utils
               mupdf-tools qpdf librsvg2-bin w3c-sgml-lib clang libclang-rt-14-dev libxtst-dev
               libxdamage-dev openbox)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

configure() {
  local dir=$1; shift
  mkdir -p "$dir"
  if ! cmake -S "$here" -B "$dir" "$@" >"$dir/configure.log" 2>&1; then
    cat "$dir/configure.log" >&2
    echo "setup: configuring the build failed" >&2
    exit 1
  fi
}

# Quiet when all is well; the whole compiler output when something fails.
build() {
  local dir=$1; shift
  local log="$dir/build.log"
  if ! cmake --build "$dir" -j "$jobs" "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "setup: the build failed" >&2
    exit 1
  fi
}

case "${1:-}" in
  run)
    shift
    install_missing "${build_packages[@]}"
    configure "$here/build" -DCMAKE_BUILD_TYPE=Release
    build "$here/build" --target tarvik
    if [ -z "${DISPLAY:-}" ]; then
      echo "tarvik: no X display: set DISPLAY to the X server the editor should use" >&2
      exit 1
    fi
    TARVIK_HOME="${TARVIK_HOME:-$here/share}" exec "$here/build/tarvik" "$@"
    ;;
  test)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    configure "$here/build-test" -DCMAKE_BUILD_TYPE=Debug -DTARVIK_TESTS=ON -DTARVIK_SANITIZE=ON -DTARVIK_WERROR=ON
    build "$here/build-test"
    cd "$here/build-test"
    exec ctest -j "$jobs" --output-on-failure --timeout 300
    ;;
  *)
    echo "usage: $0 run [design.ucm] | $0 test" >&2
    exit 2
    ;;
esac
