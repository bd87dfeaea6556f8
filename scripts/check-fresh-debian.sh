#!/usr/bin/env bash
# Checks scripts/install-deps.sh on a fresh Debian 12 (bookworm): makes a minimal chroot with
# debootstrap, puts a clean clone of this repository's HEAD in it and, as root there:
#   1. scripts/install-deps.sh --run, then builds vorlik and vorlik-cli (the run preset);
#   2. scripts/install-deps.sh, checks that node and npm are Debian's own, then npm ci, tsc
#      and the browser tests of the web page (vorlik-cli and the page built first);
#   3. with --full, the README's test command, scripts/test.sh, instead of the web part.
# A manual check (not run by CI): it needs root, the Debian mirror and the npm registry,
# and takes from ten minutes (the first two) to an hour or more (--full).
# The commands given to in_chroot expand inside the chroot, not here.
# shellcheck disable=SC2016
set -euo pipefail

usage() {
  cat <<TEXT
usage: scripts/check-fresh-debian.sh [--dir DIR] [--mirror URL] [--jobs N] [--full] [--keep]
  --dir DIR     where the chroot goes: a directory that is absent or empty
                (default: a new one under /var/tmp)
  --mirror URL  the Debian mirror (default: this machine's, from /etc/apt/sources.list*,
                else http://deb.debian.org/debian)
  --jobs N      build and test jobs in the chroot (default: 4)
  --full        run scripts/test.sh, all the tests, after the run build
  --keep        leave the chroot in place at the end (it is removed otherwise)
TEXT
}

args=("$@")
dir=""
mirror=""
jobs=4
full=0
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --dir | --mirror | --jobs)
      if [ $# -lt 2 ] || [ -z "$2" ]; then
        echo "check-fresh-debian.sh: $1 needs a value" >&2
        usage >&2
        exit 2
      fi
      case "$1" in
        --dir) dir="$2" ;;
        --mirror) mirror="$2" ;;
        --jobs) jobs="$2" ;;
      esac
      shift 2
      ;;
    --full) full=1; shift ;;
    --keep) keep=1; shift ;;
    -h | --help) usage; exit 0 ;;
    *)
      echo "check-fresh-debian.sh: unknown argument '$1'" >&2
      usage >&2
      exit 2
      ;;
  esac
done
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "check-fresh-debian.sh: --jobs must be a whole number, at least 1; got '$jobs'" >&2
  exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    exec sudo -- "$root/scripts/check-fresh-debian.sh" "${args[@]}"
  fi
  echo "check-fresh-debian.sh: debootstrap, chroot and mount need root (run it with sudo)" >&2
  exit 1
fi
for tool in git mount umount chroot; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "check-fresh-debian.sh: $tool is missing" >&2
    exit 1
  fi
done
if ! command -v debootstrap >/dev/null 2>&1; then
  echo "== installing debootstrap"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
fi

if [ -z "$mirror" ]; then
  # The first mirror of the main archive that this machine's apt uses, one-line or deb822.
  mirror="$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
    sed -n -e 's/^deb \(\[[^]]*\] \)\{0,1\}\(https\{0,1\}:[^ ]*\) .*/\2/p' -e 's/^URIs: *\(https\{0,1\}:[^ ]*\).*/\1/p' |
    grep -v -e security -e '/updates' | head -n 1 || true)"
  mirror="${mirror:-http://deb.debian.org/debian}"
fi
mirror="${mirror%/}"
if ! [[ "$mirror" =~ ^https?://[^[:space:]]+$ ]]; then
  echo "check-fresh-debian.sh: the mirror must be an http(s) address; got '$mirror'" >&2
  exit 2
fi
security="http://deb.debian.org/debian-security"
if [ "$mirror" != "http://deb.debian.org/debian" ] && [[ "$mirror" == */debian ]]; then
  security="${mirror%/debian}/debian-security"
fi

created=0
if [ -z "$dir" ]; then
  dir="$(mktemp -d /var/tmp/vorlik-debian12.XXXXXX)"
  created=1
  chmod 0755 "$dir" # the chroot's /, which apt's own user must be able to enter
elif [ -e "$dir" ]; then
  if [ ! -d "$dir" ] || [ -n "$(ls -A "$dir")" ]; then
    echo "check-fresh-debian.sh: $dir is not an empty directory; give an absent or empty one" >&2
    exit 2
  fi
else
  mkdir -p "$dir"
  created=1
fi
dir="$(cd "$dir" && pwd)"
if [ "$dir" = "/" ]; then
  echo "check-fresh-debian.sh: the chroot cannot be /" >&2
  exit 2
fi

mounted=()
# Ends what runs in the chroot, unmounts what this script mounted, newest first, and removes
# the chroot, but only when nothing is mounted below it any more.
cleanup() {
  local status=$?
  set +e
  for proc in /proc/[0-9]*; do
    if [ "$(readlink "$proc/root" 2>/dev/null)" = "$dir" ]; then
      kill -KILL "${proc#/proc/}" 2>/dev/null
    fi
  done
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}"
  done
  if [ "$keep" -eq 1 ]; then
    echo "The chroot stays in $dir (remove it with: sudo rm -rf --one-file-system $dir)"
  elif awk -v d="$dir" '$5 == d || index($5, d "/") == 1 { found = 1 } END { exit !found }' /proc/self/mountinfo; then
    echo "check-fresh-debian.sh: something is still mounted below $dir; not removing it" >&2
    status=1
  elif [ "$created" -eq 1 ]; then
    rm -rf --one-file-system "$dir"
  else
    find "$dir" -xdev -mindepth 1 -delete
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mount_in() { # type source target [options]
  mkdir -p "$dir/$3"
  mount -t "$1" ${4:+-o "$4"} "$2" "$dir/$3"
  mounted+=("$dir/$3")
}

started=$SECONDS
step() { echo "== $(date +%H:%M:%S) (+$((SECONDS - started)) s) $*"; }

commit="$(git -C "$root" rev-parse HEAD)"
step "debootstrap bookworm into $dir from $mirror"
# minbase: less than an installed system has, so nothing that install-deps.sh leaves out
# slips through.
log="$(mktemp)"
if ! debootstrap --variant=minbase bookworm "$dir" "$mirror" >"$log" 2>&1; then
  tail -n 20 "$log" >&2
  rm -f "$log"
  echo "check-fresh-debian.sh: debootstrap failed (the end of its log is above)" >&2
  exit 1
fi
rm -f "$log"

# What a plain installation has: the updates and security suites, certificates to reach
# the npm registry (with this machine's own authorities, for a network that needs them).
cat >"$dir/etc/apt/sources.list" <<TEXT
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
TEXT
cp /etc/resolv.conf "$dir/etc/resolv.conf"
if [ -d /usr/local/share/ca-certificates ]; then
  cp -r /usr/local/share/ca-certificates/. "$dir/usr/local/share/ca-certificates/"
fi

# A /dev of its own (never the host's, which a removal would reach through a bind mount).
mount_in proc proc proc
mount_in tmpfs tmpfs dev mode=0755
for node in null:1:3 zero:1:5 full:1:7 random:1:8 urandom:1:9 tty:5:0; do
  IFS=: read -r name major minor <<<"$node"
  mknod -m 0666 "$dir/dev/$name" c "$major" "$minor"
done
ln -s /proc/self/fd "$dir/dev/fd"
ln -s /proc/self/fd/0 "$dir/dev/stdin"
ln -s /proc/self/fd/1 "$dir/dev/stdout"
ln -s /proc/self/fd/2 "$dir/dev/stderr"
mount_in devpts devpts dev/pts newinstance,ptmxmode=0666
ln -s pts/ptmx "$dir/dev/ptmx"
mount_in tmpfs tmpfs dev/shm mode=1777

step "a clean clone of $commit"
git clone --quiet --no-hardlinks "$root" "$dir/root/vorlik"
git -C "$dir/root/vorlik" checkout --quiet --detach "$commit"

in_chroot() {
  chroot "$dir" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb CI=true VORLIK_JOBS="$jobs" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -euo pipefail -c "cd /root/vorlik && $1" </dev/null
}

step "ca-certificates (as an installed Debian has them)"
in_chroot 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ca-certificates >/dev/null && update-ca-certificates >/dev/null'

step "scripts/install-deps.sh --run, then the run preset"
in_chroot 'scripts/install-deps.sh --run && cmake --preset run >/dev/null && cmake --build --preset run -j "$VORLIK_JOBS" --target vorlik vorlik-cli && build-run/cli/vorlik-cli --seed 1 -o /dev/null && echo "vorlik-cli runs"'

step "scripts/install-deps.sh"
in_chroot 'scripts/install-deps.sh'

step "node and npm"
in_chroot '
for tool in node npm; do
  path="$(command -v "$tool")" || { echo "no $tool after install-deps.sh" >&2; exit 1; }
  package="$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | cut -d: -f1)"
  case "$tool:$package" in
    node:nodejs | npm:npm) echo "$tool $("$tool" --version) from Debian package $package ($path)" ;;
    *) echo "$tool ($path) is not from Debian'"'"'s package: ${package:-no package}" >&2; exit 1 ;;
  esac
done'

if [ "$full" -eq 1 ]; then
  step "scripts/test.sh"
  in_chroot 'scripts/test.sh'
else
  step "the web page: npm ci, tsc, the browser tests"
  in_chroot '
cmake --preset default >/dev/null
cmake --build --preset default -j "$VORLIK_JOBS" --target vorlik-cli
cmake --preset web >/dev/null
cmake --build --preset web -j "$VORLIK_JOBS"
scripts/test-web.sh'
fi
step "passed: scripts/install-deps.sh works on a fresh Debian 12"
