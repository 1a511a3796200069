#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing need.
# Idempotent: apt runs only when a package is missing.
#
# Options add the tools of the optional scripts:
#   --fuzz      clang and its run-time libraries, for the fuzz targets (-DLV_FUZZ=ON)
#   --pictures  ImageMagick's command-line tools, for scripts/make-pictures.sh
#   --all       both
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev qt6-translations-l10n
  zlib1g-dev libjpeg-dev libmagick++-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-wqy-microhei xvfb xauth
)

for option in "$@"; do
  case "$option" in
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --pictures) packages+=(imagemagick) ;;
    --all) packages+=(clang libclang-rt-14-dev imagemagick) ;;
    *) echo "unknown option: $option (known: --fuzz, --pictures, --all)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  echo "Installing: ${missing[*]}"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi
