#!/usr/bin/env bash
# Checks what scripts/soak/soak.sh changes on the machine before it hands
# over to soak.py: its help installs nothing and makes no user, as root or
# not; without root and without sudo it says what to run as root and changes
# nothing; what it installs comes without recommends; it makes the user
# lvsoak only as root and only for a command that runs the program.
# Stand-ins on PATH take the place of id, dpkg-query (every package
# missing), sudo, apt-get and useradd, and write each call to a log; the
# real python is kept, for the help.
#
#   SoakShTest.sh PATH_OF_soak.sh
set -u
script=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
[ -x /usr/bin/python3 ] || { echo "skipped: /usr/bin/python3 is not installed (soak.sh's help runs it)"; exit 77; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# The tools soak.sh may use besides the stand-ins, and nothing else: no sudo
# unless a case puts one in.
tools=$scratch/tools
mkdir -p "$tools"
for t in bash sh grep dirname env cat; do ln -s "$(command -v "$t")" "$tools/$t"; done

# stand_ins FOLDER UID SUDO: id says UID and knows no lvsoak; dpkg-query
# knows no package; apt-get's update passes and its install fails (so that
# nothing runs after it); useradd fails; with SUDO=yes a sudo that runs its
# command. Every call goes to FOLDER/calls.
stand_ins() {
  local dir=$1 uid=$2 sudo=$3
  mkdir -p "$dir"
  : >"$dir/calls"
  cat >"$dir/id" <<EOF
#!/bin/sh
[ "\$1" = -u ] && { echo $uid; exit 0; }
exit 1
EOF
  printf '#!/bin/sh\nexit 1\n' >"$dir/dpkg-query"
  cat >"$dir/apt-get" <<EOF
#!/bin/sh
echo "apt-get \$*" >>"$dir/calls"
case "\$1" in update) exit 0 ;; esac
exit 3
EOF
  cat >"$dir/useradd" <<EOF
#!/bin/sh
echo "useradd \$*" >>"$dir/calls"
exit 4
EOF
  if [ "$sudo" = yes ]; then
    cat >"$dir/sudo" <<EOF
#!/bin/sh
echo "sudo \$*" >>"$dir/calls"
exec "\$@"
EOF
  fi
  chmod +x "$dir"/*
  rm -f "$dir/calls.x"
}

# case NAME UID SUDO EXPECTED_EXIT OUTPUT_PATTERN CALLS_PATTERN ARGS...:
# soak.sh with ARGS exits with EXPECTED_EXIT, its output (both streams)
# matches OUTPUT_PATTERN (grep -E), and its calls, one a line, match
# CALLS_PATTERN (^$: none).
run_case() {
  local name=$1 uid=$2 sudo=$3 want_rc=$4 want_out=$5 want_calls=$6
  shift 6
  local dir=$scratch/$name
  stand_ins "$dir" "$uid" "$sudo"
  local out rc calls
  out=$(cd "$scratch" && PATH="$dir:$tools" bash "$script" "$@" 2>&1)
  rc=$?
  calls=$(cat "$dir/calls")
  local bad=""
  [ "$rc" -eq "$want_rc" ] || bad+=" exit $rc, wanted $want_rc;"
  grep -qE -- "$want_out" <<<"$out" || bad+=" output lacks /$want_out/;"
  if [ "$want_calls" = '^$' ]; then
    [ -z "$calls" ] || bad+=" it called: $calls;"
  else
    grep -qE -- "$want_calls" <<<"$calls" || bad+=" calls lack /$want_calls/ (calls: ${calls:-none});"
  fi
  if [ -n "$bad" ]; then
    echo "FAIL $name (soak.sh $*):$bad"
    echo "  output: $(head -c 600 <<<"$out")"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

usage='usage: soak.py'
#        name                          uid   sudo rc want_out                                   want_calls  args
run_case help-without-root-or-sudo     1000  no   0  "$usage"                                   '^$'        --help
run_case help-of-a-command-no-sudo     1000  no   0  "usage: soak.py run"                       '^$'        run --help
run_case help-as-root                  0     no   0  "$usage"                                   '^$'        --help
run_case no-arguments-as-root          0     no   0  "$usage"                                   '^$'
run_case help-of-a-command-as-root     0     no   0  "usage: soak.py batch"                     '^$'        batch --minutes 1 --help
run_case run-without-root-or-sudo      1000  no   1  "su - -c 'apt-get install -y --no-install-recommends xvfb .*bubblewrap" '^$' run --actions 3
run_case nothing-changed-is-said       1000  no   1  "Nothing has been changed"                  '^$'        replay x.jsonl
run_case install-through-sudo          1000  yes  3  "Installing: "                             '^sudo .*apt-get install -y -qq --no-install-recommends xvfb' run
run_case install-as-root               0     no   3  "Installing: "                             '^apt-get install -y -qq --no-install-recommends xvfb' run
run_case no-user-made-before-install   0     no   3  "Installing: "                             '^apt-get update -qq$' run

# Once the packages are there, root makes lvsoak for a run and for nothing
# else (the report reads folders only); dpkg-query then knows every package.
for c in run:yes report:no; do
  cmd=${c%%:*} made=${c##*:}
  dir=$scratch/installed-$cmd
  stand_ins "$dir" 0 no
  printf '#!/bin/sh\necho "install ok installed"\n' >"$dir/dpkg-query"
  (cd "$scratch" && PATH="$dir:$tools" bash "$script" "$cmd" "$scratch/none" >/dev/null 2>&1)
  if [ "$made" = yes ] && ! grep -q '^useradd -m -s /usr/sbin/nologin lvsoak$' "$dir/calls"; then
    echo "FAIL root's $cmd made no user lvsoak (calls: $(cat "$dir/calls"))"; failures=$((failures + 1))
  elif [ "$made" = no ] && [ -s "$dir/calls" ]; then
    echo "FAIL root's $cmd called: $(cat "$dir/calls")"; failures=$((failures + 1))
  else
    echo "ok   root's $cmd makes the user: $made"
  fi
done

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "all cases passed"
