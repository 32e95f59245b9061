#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Runs apt-get as root, or through sudo when it is there.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev libglm-dev
  libsqlite3-dev libcurl4-openssl-dev libssl-dev libpugixml-dev
  libbullet-dev libstb-dev libcpp-httplib-dev
  # libmcrypt's rijndael-256: the reference the string cipher is tested and measured against (tests, benchmarks)
  libmcrypt-dev
  # the second compiler: `make sanitize` builds with clang
  clang
  # the formatting check of CI
  clang-format
  libsdl2-dev          # the desktop player's window, input and OpenGL context
  libsdl2-mixer-dev    # its sound (WAV and OGG Vorbis)
  libsdl2-ttf-dev      # its texts
  libepoxy-dev         # OpenGL 3.3 core functions, loaded at run time
  fonts-dejavu-core    # the font the texts are drawn in
  vorbis-tools         # oggenc, for scripts/make_sounds.py
  xvfb                 # a virtual display for the player's tests and benchmark
  xauth                # which xvfb-run needs
  libgl1-mesa-dri      # Mesa's software OpenGL (llvmpipe) under that display
  mesa-utils           # glxinfo, to see which OpenGL a machine offers
  xdotool              # real clicks and keys in the player's window, for its tests
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
run=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  run=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
