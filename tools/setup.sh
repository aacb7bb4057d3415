#!/usr/bin/env bash
# Installs, from Debian packages, everything needed to build, run and test.
# Idempotent: when every package is present it only runs dpkg-query once.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-multimedia-dev
  libqt6svg6 qt6-image-formats-plugins
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont fonts-ipafont-gothic fonts-ipafont-mincho fontconfig
  fonts-urw-base35 fonts-dejavu-core
  xvfb xauth openbox imagemagick sox
  qt6-translations-l10n
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
  libcups2-dev libcsv-dev
  chromium python3
  clang-format
  xdotool desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
