#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and
# builds into ./build. Usage: scripts/setup.sh [Release|Debug]
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++ cmake pkg-config make
  qt6-base-dev qt6-base-dev-tools
  libsqlite3-dev
  libpq-dev postgresql-15 postgresql-common   # the server engine, and the throw-away server of the tests
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-qpa-plugins poppler-utils
  fonts-liberation2 fonts-wine   # report faces: Arial, Times New Roman, Courier New, Tahoma
  qt6-translations-l10n          # Qt's own dialogs in Portuguese
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

build_type="${1:-Release}"
cmake -S . -B build -DCMAKE_BUILD_TYPE="$build_type" -DNEXOR_WERROR=ON
cmake --build build -j"$(nproc)"
