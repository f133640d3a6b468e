#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need,
# when some are missing. Uses sudo unless run as root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config dpkg-dev
  clang libclang-rt-14-dev
  libwxgtk3.2-dev libgtk-3-dev libcairo2-dev libfontconfig-dev libfreetype-dev libcups2-dev
  googletest libgtest-dev
  fonts-urw-base35 fonts-dejavu-core fonts-noto-cjk libicu-dev
  xvfb xauth x11-utils x11-xserver-utils openbox libx11-dev libxtst-dev
  cups cups-client printer-driver-cups-pdf poppler-utils
  desktop-file-utils
  enscript ghostscript time tmux
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
