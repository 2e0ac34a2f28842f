#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the program needs.
# Safe to run again: only missing packages are installed. Works as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl1-mesa-dev libcups2-dev
  libxlsxwriter-dev libminizip-dev zlib1g-dev nlohmann-json3-dev
  xvfb xauth fonts-liberation fonts-dejavu-core poppler-utils desktop-file-utils
)
# Installed where this user may install, else left out: the test that mounts an exFAT disk (which only root
# may do) says it was skipped without them.
optional=(exfatprogs exfat-fuse)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
extra=()
for p in "${optional[@]}"; do
  installed "$p" || extra+=("$p")
done

if [ ${#missing[@]} -eq 0 ] && [ ${#extra[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1 && { [ ${#missing[@]} -gt 0 ] || sudo -n true 2>/dev/null; }; then
  sudo_cmd=(sudo)
elif [ ${#missing[@]} -eq 0 ]; then
  exit 0
else
  echo "setup: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
missing+=("${extra[@]}")

echo "setup: installing ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
