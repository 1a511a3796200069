#!/usr/bin/env bash
# The random-input soak (docs/testing.md, "The random-input soak"). Installs
# what it needs when missing, makes the ordinary user the program runs as
# (lvsoak) when started as root, and hands its arguments to soak.py:
#
#   bash scripts/soak/soak.sh run --build release --lang Korean --wm xfwm4 --seed 7 --actions 2000
#   bash scripts/soak/soak.sh run --mode tour --actions 300
#   bash scripts/soak/soak.sh batch --builds release,asan --minutes 60 --parallel 3
#   bash scripts/soak/soak.sh replay build/soak/RUN/actions.jsonl
#   bash scripts/soak/soak.sh cut build/soak/RUN/actions.jsonl
#
# The program is built first: build/release (cmake, as scripts/run.sh does)
# or build/asan (scripts/sanitize.sh; --build asan).
#
# Started by an ordinary user, soak.py runs everything inside a sandbox
# (bubblewrap) in which only the run's own folders can be written; as root,
# the program runs as lvsoak in a network namespace of its own.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cmd="${1:-}"

# Debian's python (with python3-xlib), whatever python3 comes first on PATH.
# The help changes nothing: no package, no user.
if [ -z "$cmd" ]; then
  exec /usr/bin/python3 "$here/soak.py" --help
fi
for a in "$@"; do
  case "$a" in -h|--help) exec /usr/bin/python3 "$here/soak.py" "$@" ;; esac
done

# dbus-daemon gives dbus-run-session (xfwm4 reads its settings over a session
# bus) without the system bus; xclip puts file lists and long lines on the
# clipboard for the pastes; bubblewrap is the sandbox of a run without root.
# Without recommends: ImageMagick alone would bring ghostscript, dbus
# systemd.
packages=(xvfb xdotool openbox xfwm4 dbus-daemon python3-xlib x11-utils imagemagick gdb xclip
  bubblewrap fonts-wqy-microhei qt6-translations-l10n)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      # As scripts/install-deps.sh says it: `su -` (a login shell, whose
      # PATH has /usr/sbin), the packages named in full, nothing changed yet.
      {
        echo "These Debian packages are missing: ${missing[*]}"
        echo "Installing them needs root, and this machine has no sudo. Nothing has been changed."
        echo "Install them as root, then run your command again as yourself:"
        echo "    su - -c 'apt-get install -y --no-install-recommends ${missing[*]}'"
      } >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
args=()
if [ "$(id -u)" -eq 0 ]; then
  # Root drives the display and may attach gdb to a frozen program; the
  # program itself runs as an ordinary user, so that what it deletes,
  # renames or saves can reach no more than that user's scratch home.
  case "$cmd" in
    run|replay|cut|batch)
      id lvsoak >/dev/null 2>&1 || useradd -m -s /usr/sbin/nologin lvsoak
      args=(--user lvsoak) ;;
  esac
fi
shift
exec /usr/bin/python3 "$here/soak.py" "$cmd" "${args[@]}" "$@"
