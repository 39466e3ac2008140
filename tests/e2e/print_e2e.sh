#!/usr/bin/env bash
# File > Print from the real program under a real X server, through a CUPS server of the run's
# own onto a PDF queue made its default: three copies are three jobs named "Quillet"; the PDF has
# the printer's page and the drawing's text, and rendered at 96 pixels per inch it matches the
# page the program exports, shifted by the printer's margins.
# usage: print_e2e.sh QUILLET MAKE_PRINT_DRAWING CHECK_PRINTED_PAGE
# Continuous integration (QUILLET_CI or CI set) fails when CUPS cannot be started; elsewhere the
# run is skipped then.
set -euo pipefail
quillet=$1
make_drawing=$2
check_page=$3
unavailable() {
  echo "$1"
  if [ -n "${QUILLET_CI:-}${CI:-}" ]; then exit 1; fi
  exit 77
}
for tool in Xvfb xdotool cupsd lpadmin lpstat lpq cupsenable cupsdisable pdfinfo pdftotext pdftoppm; do
  command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] ||
    unavailable "$tool is needed (scripts/setup.sh installs it)"
done
[ "$(id -u)" -eq 0 ] || unavailable "the CUPS server of the run needs root"
. "$(dirname "$0")/e2e_setup.sh"
ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
[ -r "$ppd" ] || unavailable "no PDF printer driver at $ppd (scripts/setup.sh installs it)"

work=$(mktemp -d)
chmod 755 "$work"
cupsd_pid=
cleanup() {
  [ -n "$cupsd_pid" ] && kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work"/{conf,spool,cache,state,log,home}
mkdir -m 1777 "$work/tmp" "$work/out"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home CUPS_SERVER=$work/cups.sock XDG_STATE_HOME=$work/state
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

cat >"$work/conf/cupsd.conf" <<CONF
Listen $CUPS_SERVER
LogLevel warn
Browsing No
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
cat >"$work/conf/cups-files.conf" <<CONF
ServerRoot $work/conf
RequestRoot $work/spool
TempDir $work/tmp
CacheDir $work/cache
StateDir $work/state
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
FileDevice Yes
CONF
/usr/sbin/cupsd -f -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" &
cupsd_pid=$!
for _ in $(seq 1 50); do
  lpstat -r 2>/dev/null | grep -q "is running" && break
  sleep 0.1
done
lpstat -r 2>/dev/null | grep -q "is running" ||
  unavailable "the CUPS server did not start: $(cat "$work/log/error_log" 2>/dev/null)"
lpadmin -p QuilletPDF -E -v "file://$work/out/page.pdf" -P "$ppd" -o PageSize=Letter -o media=Letter 2>/dev/null
lpadmin -d QuilletPDF
# Held while the program prints, so that the queue shows the jobs it received.
cupsdisable QuilletPDF

"$make_drawing" "$work/print.qlp"
QT_QPA_PLATFORM=offscreen "$quillet" --export "$work/exported.png" "$work/print.qlp"

cat >"$work/session.sh" <<SESSION
#!/usr/bin/env bash
set -u
fail() { echo "\$1"; cat "$work/quillet.log"; kill \$pid 2>/dev/null; exit 1; }
wait_window() {
  for _ in \$(seq 1 100); do
    window=\$(xdotool search --onlyvisible --name "\$1" 2>/dev/null | head -n 1 || true)
    [ -n "\$window" ] && return 0
    sleep 0.1
  done
  return 1
}
"$quillet" "$work/print.qlp" >"$work/quillet.log" 2>&1 &
pid=\$!
wait_window "print.qlp" || fail "no drawing window"
sleep 0.3
xdotool windowfocus --sync "\$window"
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key p
wait_window "Print Job Settings" || fail "File > Print showed no Print Job Settings dialog"
xdotool windowfocus --sync "\$window"
xdotool type 3
xdotool key Return
for _ in \$(seq 1 100); do
  [ "\$(lpq -P QuilletPDF | grep -c ' Quillet ')" -ge 3 ] && break
  sleep 0.1
done
sleep 0.3
kill \$pid
wait \$pid 2>/dev/null
exit 0
SESSION
under_x bash "$work/session.sh"

fail() { echo "$1"; cat "$work/quillet.log" "$work/log/error_log" 2>/dev/null; exit 1; }
jobs=$(lpq -P QuilletPDF)
[ "$(grep -c ' Quillet ' <<<"$jobs")" -eq 3 ] || fail "three copies were not three jobs named Quillet: $jobs"
[ "$(grep -cE '^(active|[0-9]+(st|nd|rd|th)) ' <<<"$jobs")" -eq 3 ] || fail "the queue holds other jobs: $jobs"
cupsenable QuilletPDF
for _ in $(seq 1 100); do
  [ -z "$(lpstat -o QuilletPDF)" ] && break
  sleep 0.1
done
[ "$(lpstat -W completed -o QuilletPDF | wc -l)" -eq 3 ] || fail "the three jobs did not complete: $(lpstat -W all -o)"

pdf=$work/out/page.pdf
[ -s "$pdf" ] || fail "the queue wrote no PDF"
pdfinfo "$pdf" | grep -q "Page size: *612 x 792 pts" || fail "not the printer's Letter page: $(pdfinfo "$pdf")"
[ "$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')" = 1 ] || fail "a copy is not one page"
pdftotext "$pdf" - | grep -q "Printed by Quillet" || fail "the text is not in the PDF: $(pdftotext "$pdf" -)"
pdftoppm -r 96 -singlefile "$pdf" "$work/printed"
# The page's top-left corner is the printable area's, on the paper at the driver's margins.
read -r left top < <(awk -F'"' '/^\*ImageableArea Letter\/Letter:/ { split($2, a, " ");
  print int(a[1] * 96 / 72 + 0.5), int((792 - a[4]) * 96 / 72 + 0.5) }' "$ppd")
"$check_page" "$work/exported.png" "$work/printed.ppm" "$left" "$top" || fail "the printed page does not match the exported one"
echo "printed: three jobs, the page matches the exported one"
