#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the player need. Idempotent and quiet
# when everything is present; refreshes the package lists only when something is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config ccache mold clang-format libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libpng-dev libjpeg-dev libfreetype-dev fonts-dejavu-core fonts-ipafont-gothic
  lzma-dev liblzma-dev xz-utils libbox2d-dev librecast-dev libglu1-mesa-dev
  libsparsehash-dev libsqlite3-dev libgc-dev libbullet-dev
  libcurl4-openssl-dev libssl-dev rapidjson-dev libpugixml-dev libcpp-httplib-dev libopenal-dev
  libegl-dev libgles-dev libgl1-mesa-dri
  libvorbis-dev libmpg123-dev libopenmpt-dev
  libmcrypt-dev
  libicu-dev
  clang-14 libclang-rt-14-dev
  libsdl2-dev xvfb xdotool
  tzdata git
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${#missing[@]} missing package(s): ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${PACKAGES[@]}" >/dev/null
echo "setup: done"
