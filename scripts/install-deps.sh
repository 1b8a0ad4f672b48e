#!/usr/bin/env bash
# Installs the Debian packages Deadeye builds, tests and plays with; does nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libx11-dev libgl1-mesa-dev libgl1-mesa-dri libglm-dev libbullet-dev librecast-dev
  nlohmann-json3-dev libsimdjson-dev libcli11-dev libsqlite3-dev libcurl4-openssl-dev libcpp-httplib-dev
  libimgui-dev libstb-dev fonts-dejavu-core ca-certificates
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
