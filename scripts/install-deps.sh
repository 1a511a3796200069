#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing need.
# Idempotent: apt runs only when a package is missing.
#
# clang is among them: continuous integration compiles everything with it as
# well. Options add the tools of the optional scripts:
#   --fuzz      clang's run-time libraries, for the fuzz targets (-DLV_FUZZ=ON)
#               and the sanitizer build
#   --pictures  ImageMagick's command-line tools, for scripts/make-pictures.sh
#               and the screenshots the pages' commands take (import)
#   --windows   what the pages' hand-run checks of the windows use: xdotool,
#               which drives them, the window manager xfwm4 beside openbox,
#               dbus-run-session (package dbus-daemon), which a page runs
#               xfwm4 under, and python3-xlib, which watches a start
#   --all       all three
set -euo pipefail

packages=(
  build-essential clang cmake ninja-build pkg-config
  qt6-base-dev libgl-dev qt6-translations-l10n libxcb1-dev libxcb-xinerama0-dev
  # Qt's CMake package looks for xkbcommon on every configure and says
  # "Could NOT find XKB" without it; nothing here uses it.
  libxkbcommon-dev
  zlib1g-dev libjpeg-dev libmagick++-dev libtiff-dev libutf8proc-dev libseccomp-dev
  # The tests serve a picture file slowly, or hang, from a file system of
  # their own (FUSE).
  libfuse3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfontconfig-dev
  fonts-dejavu-core fonts-liberation2 fonts-wqy-microhei xvfb xauth openbox x11-utils
  poppler-utils
)

for option in "$@"; do
  case "$option" in
    --fuzz) packages+=(libclang-rt-14-dev) ;;
    --pictures) packages+=(imagemagick) ;;
    --windows) packages+=(xdotool xfwm4 dbus-daemon python3-xlib) ;;
    --all) packages+=(libclang-rt-14-dev imagemagick xdotool xfwm4 dbus-daemon python3-xlib) ;;
    *) echo "unknown option: $option (known: --fuzz, --pictures, --windows, --all)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  # apt-get needs root: run it directly as root, through sudo otherwise. A
  # Debian installed with a root password has no sudo; say so before anything
  # is changed rather than failing halfway with "command not found".
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      # `su -` (a login shell) rather than `su`: Debian's su keeps the
      # user's PATH, which lacks /usr/sbin, where adduser and the tools dpkg
      # calls live. A login shell starts in root's home, so the script is
      # named by its absolute path; each word is quoted for the shell su runs.
      quoted() { local q="'\\''"; printf "'%s'" "${1//\'/$q}"; }
      word() { if [[ $1 =~ ^[A-Za-z0-9_./+=:@-]+$ ]]; then printf '%s' "$1"; else quoted "$1"; fi; }
      install_cmd="bash $(word "$(cd "$(dirname "$0")" && pwd)/$(basename "$0")")"
      for option in "$@"; do
        install_cmd+=" $(word "$option")"
      done
      {
        echo "These Debian packages are missing: ${missing[*]}"
        echo "Installing them needs root, and this machine has no sudo. Nothing has been changed."
        echo "Either install them as root, then run your command again as yourself:"
        echo "    su - -c $(quoted "$install_cmd")"
        echo "or install sudo as root (su - -c $(quoted "apt-get install sudo && adduser $(word "$(id -un)") sudo")),"
        echo "log in again and rerun your command."
      } >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
