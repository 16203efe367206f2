#!/usr/bin/env bash
# Checks the Debian package that `make package` built: its metadata, its
# contents, lintian's verdict and, as root on a machine without Quillet
# installed, that apt installs a working program and removal leaves nothing.
set -euo pipefail
build=${1:-build}
deb=$(realpath "$build"/quillet_*_amd64.deb)
fail() { echo "check-package: $*" >&2; exit 1; }

info=$(dpkg-deb -I "$deb")
grep -q 'Depends: .*libqt6widgets6' <<<"$info" || fail "no Qt dependency in $deb"
contents=$(dpkg-deb -c "$deb")
for f in usr/bin/quillet usr/share/applications/quillet.desktop \
         usr/share/metainfo/org.orrinquillet.quillet.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/quillet.svg \
         usr/share/man/man1/quillet.1.gz usr/share/doc/quillet/copyright; do
  grep -q " \./$f\$" <<<"$contents" || fail "$f missing from $deb"
done
desktop-file-validate src/app/quillet.desktop
appstreamcli validate --no-net src/app/org.orrinquillet.quillet.metainfo.xml
if command -v lintian >/dev/null; then
  tags=$(lintian --suppress-tags running-with-root-privileges "$deb" 2>&1 | grep -E '^[EW]:' || true)
  [ -z "$tags" ] || fail "lintian: $tags"
fi

if [ "$(id -u)" -ne 0 ] || dpkg-query -W quillet >/dev/null 2>&1; then
  echo "check-package: contents checked; install not tried (needs root and no quillet installed)"
  exit 0
fi
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >/dev/null
files=$(dpkg -L quillet | while read -r p; do [ -f "$p" ] && echo "$p"; done)
version=$(quillet --version)
grep -q "Quillet" <<<"$version" || fail "quillet --version printed no version"
sample=$(mktemp --suffix=.xml)
echo '<a/>' > "$sample"
status=0
QT_QPA_PLATFORM=offscreen timeout 3 quillet "$sample" || status=$?
rm -f "$sample"
[ "$status" -eq 124 ] || fail "the installed quillet ended with status $status instead of running"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -q --purge quillet >/dev/null
for p in $files; do
  [ ! -e "$p" ] || fail "$p left behind after removal"
done
echo "check-package: $deb installs, runs and is removed without a trace"
