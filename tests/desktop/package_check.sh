#!/usr/bin/env bash
# The Debian package made by CPack from the install rules: its dependencies come from the
# program's shared libraries, and it holds the program and its desktop files under /usr, and
# nothing that belongs to the desktop's own caches (the package's triggers rebuild those).
# usage: package_check.sh BUILD_DIR
set -euo pipefail
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup.sh installs it)"; exit 77; }
done
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
debs=("$work"/quillet_*_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no package: $(ls "$work")"
deb=${debs[0]}

info=$(dpkg-deb --info "$deb")
for expected in 'Package: quillet' 'Section: graphics' 'Depends: .*libc6 (>= ' 'Depends: .*libqt6widgets6 (>= ' \
  'Depends: .*libqt6gui6 (>= ' 'Depends: .*libstdc++6 (>= '; do
  grep -q "^ $expected" <<<"$info" || fail "the control data lacks \"$expected\": $info"
done

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for file in usr/bin/quillet usr/share/applications/quillet.desktop usr/share/mime/packages/quillet.xml \
  usr/share/thumbnailers/quillet.thumbnailer usr/share/man/man1/quillet.1 \
  usr/share/icons/hicolor/48x48/apps/quillet.png usr/share/icons/hicolor/scalable/apps/quillet.svg \
  usr/share/icons/hicolor/256x256/mimetypes/application-x-quillet-drawing.png \
  usr/share/icons/hicolor/256x256/mimetypes/application-x-quillet-library.png; do
  grep -qx "./$file" <<<"$contents" || fail "the package lacks $file"
done
if grep -E '^\./usr/share/mime/[^p]|icon-theme\.cache|mimeinfo\.cache' <<<"$contents"; then
  fail "the package holds cache files"
fi

# The packaged program runs.
dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/bin/quillet" --help | grep -q "usage: quillet" || fail "the packaged program does not run"
