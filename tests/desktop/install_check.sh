#!/usr/bin/env bash
# `cmake --install` into a prefix of its own, checked with the desktop's standard tools: the
# program runs from there, the desktop entry and the file types validate, the icons have their
# sizes, the manual page formats without warnings, and with the types installed as the user's own
# (XDG_DATA_HOME) the desktop names them for drawings and libraries by name, in any letter case,
# and for a library also by its first word; the thumbnailer entry's command, run as a file manager
# runs it (no display, no session), makes thumbnails of a drawing and of a library and fails
# cleanly on a damaged library.
# usage: install_check.sh BUILD_DIR DRAWING LIBRARY
set -euo pipefail
for tool in desktop-file-validate xmllint update-mime-database xdg-mime gio file groff; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup.sh installs it)"; exit 77; }
done
build=$1
drawing=$2
library=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "$1"; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; exit 1; }
share=$prefix/share
"$prefix/bin/quillet" --help | grep -q "usage: quillet" || fail "the installed program does not run"

entry=$share/applications/quillet.desktop
out=$(desktop-file-validate "$entry" 2>&1) || fail "$out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
grep -qx 'Exec=quillet %F' "$entry" || fail "the entry does not open several files"

# The prefix's data as the user's own, searched before the system's.
export XDG_DATA_HOME=$share XDG_DATA_DIRS=/usr/share XDG_CURRENT_DESKTOP=GNOME
types=$share/mime/packages/quillet.xml
xmllint --noout "$types"
out=$(update-mime-database "$share/mime" 2>&1) || fail "$out"
[ -z "$out" ] || fail "update-mime-database: $out"
grep -q 'application/x-quillet-library' "$share/mime/magic" || fail "no magic for libraries"

for size in 16 22 24 32 48 64 128 256; do
  for icon in apps/quillet mimetypes/application-x-quillet-drawing mimetypes/application-x-quillet-library; do
    png=$share/icons/hicolor/${size}x$size/$icon.png
    file "$png" | grep -q "PNG image data, $size x $size," || fail "$png: $(file "$png")"
  done
done
for icon in apps/quillet mimetypes/application-x-quillet-drawing mimetypes/application-x-quillet-library; do
  xmllint --noout "$share/icons/hicolor/scalable/$icon.svg"
done

man=$share/man/man1/quillet.1
out=$(groff -man -ww -z "$man" 2>&1)
[ -z "$out" ] || fail "the manual page: $out"

# The files: a drawing is known by its name; a library by its name or its first word 0x43F1.
mkdir "$work/files"
head -c 17768 /dev/zero >"$work/files/house.qlp"
cp "$work/files/house.qlp" "$work/files/HOUSE.QLP"
cp "$work/files/house.qlp" "$work/files/Garden.Qlp"
printf '\361\103\000\000library' >"$work/files/parts.qlb"
cp "$work/files/parts.qlb" "$work/files/PARTS.QLB"
cp "$work/files/parts.qlb" "$work/files/parts-without-extension"
while read -r name expected; do
  got=$(xdg-mime query filetype "$work/files/$name")
  [ "$got" = "$expected" ] || fail "$name: $got, not $expected"
done <<'CASES'
house.qlp application/x-quillet-drawing
HOUSE.QLP application/x-quillet-drawing
Garden.Qlp application/x-quillet-drawing
parts.qlb application/x-quillet-library
PARTS.QLB application/x-quillet-library
parts-without-extension application/x-quillet-library
CASES

# The thumbnailer's command with its fields filled in, as file managers fill them in.
entry=$share/thumbnailers/quillet.thumbnailer
grep -qx 'MimeType=application/x-quillet-drawing;application/x-quillet-library;' "$entry" ||
  fail "the thumbnailer does not take exactly drawings and libraries"
command=$(sed -n 's/^Exec=//p' "$entry")
thumbnail() { # SIZE IN OUT
  local c=${command//%s/$1}
  c=${c//%i/$2}
  c=${c//%o/$3}
  # shellcheck disable=SC2086
  env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$work" $c
}
cp "$drawing" "$work/files/drawing.qlp"
thumbnail 128 "$work/files/drawing.qlp" "$work/thumbnail.png" || fail "no thumbnail"
file "$work/thumbnail.png" | grep -q "PNG image data, 99 x 128," || fail "thumbnail: $(file "$work/thumbnail.png")"
cp "$library" "$work/files/library.qlb"
thumbnail 256 "$work/files/library.qlb" "$work/library.png" || fail "no thumbnail of a library"
file "$work/library.png" | grep -q "PNG image data, 198 x 256," || fail "library thumbnail: $(file "$work/library.png")"
# A library cut short, and one that is no more than its first word.
head -c 300 "$library" >"$work/files/cut.qlb"
for damaged in cut.qlb parts.qlb; do
  if thumbnail 128 "$work/files/$damaged" "$work/damaged.png" 2>"$work/damaged.err"; then
    fail "a thumbnail of the damaged $damaged"
  fi
  [ "$(wc -l <"$work/damaged.err")" -eq 1 ] && grep -q "symbol library" "$work/damaged.err" ||
    fail "the damaged $damaged: $(cat "$work/damaged.err")"
  [ ! -e "$work/damaged.png" ] || fail "a failed thumbnail of $damaged left a file"
done
