#!/usr/bin/env bash
# Installs the package that `make package` left in a build folder (default build/) into this
# machine's /usr, with apt-get from a clean temporary folder as a user would, checks what it
# installed, and removes it again. Needs root or sudo. Every check runs even when one before it
# failed; the script exits 1 when any failed.
set -uo pipefail
build=${1:-build}
shopt -s nullglob
debs=("$build"/norvia_*.deb)
if [ ${#debs[@]} -ne 1 ]; then
  echo "check-package: expected one norvia_*.deb in $build, found ${#debs[@]}" >&2
  exit 1
fi
deb=$(realpath "${debs[0]}")
version=$(dpkg-deb --field "$deb" Version)
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

work=$(mktemp -d /tmp/norvia-package-XXXXXX)
# apt reads the package as its own unprivileged user.
chmod 755 "$work"
install -m 644 "$deb" "$work/"
mkdir -m 700 "$work/home" "$work/runtime"

failed=()
check() {
  local what=$1
  shift
  echo "== $what"
  "$@" || failed+=("$what")
}

versionIs() {
  local out
  out=$(/usr/bin/norvia-tool --version) || return 1
  echo "$out"
  [ "$out" = "norvia-tool $version" ] || { echo "expected: norvia-tool $version" >&2; return 1; }
}

manPages() {
  local page
  for page in norvia norvia-tool; do
    gzip -dc "/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH ${page^^} 1 " || { echo "no manual page $page(1)" >&2; return 1; }
  done
}

filesInstalled() {
  local file missing=0
  for file in /usr/libexec/norvia/html/help.html /usr/share/icons/hicolor/48x48/apps/norvia.png \
    /usr/share/icons/hicolor/256x256/apps/norvia.png /usr/share/icons/hicolor/scalable/apps/norvia.svg; do
    [ -f "$file" ] || { echo "missing: $file" >&2; missing=1; }
  done
  if dpkg -L norvia | grep -E '_tests$|/tests/|fuzz_'; then
    echo "the package holds test programs" >&2
    missing=1
  fi
  return $missing
}

# The editor starts and keeps running until it is stopped (status 124 from timeout), in a home
# and runtime folder of its own so that it leaves no settings and meets no other editor.
editorRuns() {
  local status
  (cd "$work" && HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=offscreen timeout 5 /usr/bin/norvia)
  status=$?
  [ "$status" -eq 124 ] || { echo "norvia ended with status $status before it was stopped" >&2; return 1; }
}

echo "== install $(basename "$deb")"
# --reinstall: a package of the same version left by an earlier run is replaced, not kept.
if (cd "$work" && $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o Dpkg::Use-Pty=0 --reinstall \
  "./$(basename "$deb")"); then
  check "norvia-tool --version" versionIs
  check "desktop entry" desktop-file-validate /usr/share/applications/norvia.desktop
  check "AppStream metainfo" appstreamcli validate --no-net /usr/share/metainfo/com.ombrel.norvia.metainfo.xml
  check "manual pages" manPages
  check "installed files" filesInstalled
  check "editor starts" editorRuns
else
  failed+=("install")
fi

echo "== remove norvia"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq -o Dpkg::Use-Pty=0 norvia || failed+=("remove")
rm -rf "$work"

if [ ${#failed[@]} -gt 0 ]; then
  echo "check-package failed in: ${failed[*]}" >&2
  exit 1
fi
echo "check-package: $(basename "$deb") installs, runs and is removed"
