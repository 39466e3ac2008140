#!/usr/bin/env bash
# The real program and another X client sharing the clipboard: a PNG and a UTF-8 text put on the
# clipboard by xclip paste into Quillet as a Bitmap and a Text object, and Copy in Quillet offers
# them back as its objects, as a metafile an independent reader converts, and as a PNG of the
# same size, which xclip reads; that metafile put back on the clipboard alone pastes as a picture.
# usage: clipboard_e2e.sh QUILLET
set -euo pipefail
quillet=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$(dirname "$0")/e2e_setup.sh"
e2e_setup xclip python3

# A 40 × 30 PNG, all red.
python3 - "$work/red.png" <<'PY'
import struct, sys, zlib
w, h = 40, 30
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
rows = b"".join(b"\0" + b"\xff\0\0" * w for _ in range(h))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY

cat >"$work/session.sh" <<SESSION
set -u
. "$here/start_quillet.sh"
start_quillet "$quillet" "$work/out.log"
clip() { xclip -selection clipboard "\$@"; }
# copied OUT [BEFORE]: waits until the clipboard holds Quillet's objects, other than those in
# BEFORE, and keeps them in OUT.
copied() {
  for _ in \$(seq 1 100); do
    clip -o -t application/x-quillet-objects >"\$1" 2>/dev/null
    if [ -s "\$1" ] && { [ -z "\${2:-}" ] || ! cmp -s "\$1" "\$2"; }; then return 0; fi
    sleep 0.1
  done
}

clip -i -t image/png <"$work/red.png"; sleep 0.3
xdotool key shift+Insert; sleep 0.5
xdotool key ctrl+c
copied "$work/bitmap.block"
clip -o -t TARGETS >"$work/targets1" 2>&1
clip -o -t image/png >"$work/copied.png" 2>&1
clip -o -t image/x-wmf >"$work/copied.wmf" 2>&1
clip -o -t 'application/x-openoffice-wmf;windows_formatname="Image WMF"' >"$work/office.wmf" 2>&1

printf 'Gr\xc3\xbc\xc3\x9fe \xe2\x9c\x93' | clip -i -t UTF8_STRING; sleep 0.3
xdotool key ctrl+v; sleep 0.5
xdotool key ctrl+Insert
copied "$work/text.block" "$work/bitmap.block"

clip -i -t image/x-wmf <"$work/copied.wmf"; sleep 0.3
xdotool key ctrl+v; sleep 0.5
xdotool key ctrl+c
copied "$work/metafile.block" "$work/text.block"
kill -0 \$pid 2>/dev/null || { echo "the program died"; cat "$work/out.log"; exit 1; }
kill \$pid; wait \$pid 2>/dev/null
exit 0
SESSION
chmod +x "$work/session.sh"
under_x bash "$work/session.sh"

python3 - "$work" <<'PY'
import struct, sys
work = sys.argv[1]
targets = open(work + "/targets1").read().split()
for t in ("application/x-quillet-objects", "application/x-quillet-metafilepict", "image/x-wmf", "image/png"):
    if t not in targets:
        sys.exit("Copy does not offer %s; offered: %s" % (t, targets))
block = open(work + "/bitmap.block", "rb").read()
count, kind = struct.unpack_from("<HH", block, 0)
if count != 1 or kind != 21:
    sys.exit("the pasted picture came back as %d object(s) of type %d" % (count, kind))
# The bitmap description follows the 20-byte header and the 10-byte geometry.
_, width, height, _, planes, bits = struct.unpack_from("<hhhhBB", block, 2 + 30)
if (width, height, planes, bits) != (40, 30, 1, 24):
    sys.exit("the pasted bitmap is %d x %d, %d plane(s) of %d bits" % (width, height, planes, bits))
png = open(work + "/copied.png", "rb").read()
if png[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", png[16:24]) != (40, 30):
    sys.exit("the copied PNG is not a 40 x 30 picture")
wmf = open(work + "/copied.wmf", "rb").read()
if wmf[:6] != b"\x01\x00\x09\x00\x00\x03" or open(work + "/office.wmf", "rb").read() != wmf:
    sys.exit("the copied metafile is not a memory metafile offered twice: %r" % wmf[:18])
metafile = open(work + "/metafile.block", "rb").read()
count, kind = struct.unpack_from("<HH", metafile, 0)
if count != 1 or kind != 23:
    sys.exit("the pasted metafile came back as %d object(s) of type %d" % (count, kind))
text = open(work + "/text.block", "rb").read()
count, kind = struct.unpack_from("<HH", text, 0)
if count != 1 or kind != 2 or b"Gr\xfc\xdfe ?\0" not in text:
    sys.exit("the pasted text came back as %r" % text[:80])
PY

# An independent reader converts the copied metafile.
if command -v wmf2svg >/dev/null; then
  wmf2svg -o "$work/copied.svg" "$work/copied.wmf" || { echo "wmf2svg cannot read the copied metafile"; exit 1; }
  grep -q '<svg' "$work/copied.svg" || { echo "wmf2svg gave no picture"; exit 1; }
fi
