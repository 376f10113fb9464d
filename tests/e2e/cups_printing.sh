#!/usr/bin/env bash
# Printing from the Reports menu of the real program through a real print spooler: a
# private cupsd (its own configuration, socket, spool and logs in the test's directory,
# no system service touched) with a queue whose cups-pdf backend writes PDF files. "All"
# printed to the queue LPDEST names gives a PDF with one page per report page holding the
# report's text, and so does the queue PRINTER names; with no printer named and no default
# one, and with a queue that rejects jobs, the program shows "E9-Printer not ready" with
# lp's own reason under it.
set -euo pipefail
ZTK=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/tmux_session.bash"
e2e_need_helper
for tool in cupsd lp lpadmin lpstat cupsreject pdftotext pdfinfo unshare; do
  command -v "$tool" >/dev/null || e2e_fail "$tool is not installed (make test installs it)"
done
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[[ -x /usr/lib/cups/backend/cups-pdf && -f "$PPD" ]] ||
  e2e_fail "the cups-pdf backend is not installed (make test installs printer-driver-cups-pdf)"
if [[ $(id -u) != 0 ]]; then
  # The backend runs only as root, and its configuration file has a fixed place that the
  # test covers with its own in a mount namespace of its own.
  echo "SKIP: the cups-pdf backend needs root"
  exit 77
fi

CUPS="$E2E_DIR/cups"
mkdir -p "$CUPS"/{etc/ppd,spool/tmp,state,cache,log,pdf}
# The filters run as the user lp, which must reach the spool and its temporary files.
chmod 755 "$E2E_DIR"
chmod -R 755 "$CUPS"
cat >"$CUPS/cupsd.conf" <<CONF
Listen $CUPS/socket
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$CUPS/cups-files.conf" <<CONF
ServerRoot $CUPS/etc
RequestRoot $CUPS/spool
TempDir $CUPS/spool/tmp
StateDir $CUPS/state
CacheDir $CUPS/cache
ErrorLog $CUPS/log/error_log
AccessLog $CUPS/log/access_log
PageLog $CUPS/log/page_log
Printcap $CUPS/state/printcap
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User lp
Group lp
SystemGroup root
CONF
cat >"$CUPS/cups-pdf.conf" <<CONF
Out $CUPS/pdf
AnonDirName $CUPS/pdf
Spool $CUPS/spool/cups-pdf
Log $CUPS/log
Grp root
CONF
touch "$CUPS/etc/cupsd.conf"
export CUPS_SERVER="$CUPS/socket"
unset LPDEST PRINTER

# The spooler runs as a child of the test for at most two minutes, its backend reading
# the test's configuration in place of the system's.
timeout 120 unshare --mount --propagation private sh -c \
  "mount --bind '$CUPS/cups-pdf.conf' /etc/cups/cups-pdf.conf &&
   exec cupsd -f -c '$CUPS/cupsd.conf' -s '$CUPS/cups-files.conf'" \
  </dev/null >"$CUPS/log/cupsd.out" 2>&1 &
CUPSD=$!
trap 'kill "$CUPSD" 2>/dev/null || true; wait "$CUPSD" 2>/dev/null || true; e2e_cleanup' EXIT
for _ in $(seq 50); do
  lpstat -r 2>/dev/null | grep -q "is running" && break
  sleep 0.1
done
lpstat -r | grep -q "is running" || e2e_fail "cupsd did not start: $(cat "$CUPS/log/cupsd.out")"
# pdftocairo makes the PostScript the backend turns into PDF with text pdftotext reads.
lpadmin -p zpdf -E -v cups-pdf:/ -P "$PPD" -o pdftops-renderer-default=pdftocairo 2>/dev/null ||
  e2e_fail "lpadmin could not add the queue"

WORK="$E2E_DIR/work"
mkdir "$WORK"
(cd "$WORK" && "$HELPER" plan PLAN.DAT 40) || e2e_fail "the helper wrote no project"
# The Reports menu starts with the table of number and name; the command is given the same.
"$ZTK" report all --columns number,name "$WORK/PLAN.DAT" >"$E2E_DIR/all.txt" || e2e_fail "ztk report all failed"
e2e_start "$WORK" sleep 600

# print_all NAME ENVIRONMENT: a run of the program in a window NAME with the environment
# (NAME=VALUE words) prints "All" from the Reports menu to LPT1:, which has no device
# file here and so goes to lp.
print_all() {
  local name=$1
  shift
  e2e_window "$name" env "$@" "CUPS_SERVER=$CUPS_SERVER" "$ZTK" "$WORK"
  E2E_TARGET="e2e:$name"
  e2e_to_main_menu
  e2e_keys L
  e2e_wait_for 2 6 "PLAN.DAT"
  e2e_keys Up Enter
  e2e_wait_for 30 0 "Zentrova Main Menu"
  e2e_keys R
  e2e_wait_for 34 0 "Reports Menu"
  e2e_keys A
  e2e_wait_for 2 21 "To begin printing, press any key"
  e2e_keys Space
}

# refused NAME REASON: the run shows the error with lp's reason under it, then goes on.
refused() {
  e2e_wait_for 0 23 "E9-Printer not ready" 20
  e2e_wait_for 0 24 "$2"
  e2e_keys Space
  e2e_wait_for 34 0 "Reports Menu"
  kill -KILL "$(e2e_pid "$1")"
}

# one_pdf: waits for the backend's PDF file and prints its name.
one_pdf() {
  local file
  for _ in $(seq 300); do
    file=$(find "$CUPS/pdf" -name '*.pdf' -newer "$E2E_DIR/mark" | head -n 1)
    if [[ -n "$file" ]] && pdfinfo "$file" >/dev/null 2>&1; then
      echo "$file"
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "no PDF came out of the queue: $(tail -n 5 "$CUPS/log/error_log" 2>/dev/null)"
}

# same_pages PDF: the PDF has a page per report page, each with the report page's text
# (its words and lines; the layout pdftotext guesses may space them otherwise).
same_pages() {
  local pdf=$1 lines pages page
  lines=$(wc -l <"$E2E_DIR/all.txt")
  pages=$((lines / 66))
  [[ "$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')" == "$pages" ]] ||
    e2e_fail "the PDF has $(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }') pages, the report $pages"
  for page in $(seq 1 "$pages"); do
    sed -n "$(((page - 1) * 66 + 1)),$((page * 66))p" "$E2E_DIR/all.txt" | tr -d '\r' |
      tr -s ' ' | sed 's/^ //; s/ $//' | grep -v '^$' >"$E2E_DIR/want.txt" || true
    pdftotext -layout -f "$page" -l "$page" "$pdf" - | tr -d '\f' |
      tr -s ' ' | sed 's/^ //; s/ $//' | grep -v '^$' >"$E2E_DIR/got.txt" || true
    diff -u "$E2E_DIR/want.txt" "$E2E_DIR/got.txt" >"$E2E_DIR/page.diff" ||
      e2e_fail "page $page of the PDF is not the report's: $(head -n 20 "$E2E_DIR/page.diff")"
  done
}

print_all nowhere LC_ALL=C
refused nowhere "lp: Error - No default destination."

touch "$E2E_DIR/mark"
sleep 1
print_all lpdest LPDEST=zpdf
e2e_wait_for 34 0 "Reports Menu" 20
same_pages "$(one_pdf)"
kill -KILL "$(e2e_pid lpdest)"

rm -f "$CUPS"/pdf/*.pdf
touch "$E2E_DIR/mark"
sleep 1
print_all printer PRINTER=zpdf
e2e_wait_for 34 0 "Reports Menu" 20
same_pages "$(one_pdf)"
kill -KILL "$(e2e_pid printer)"

cupsreject zpdf
print_all rejecting LC_ALL=C LPDEST=zpdf
refused rejecting 'lp: Destination "zpdf" is not accepting jobs.'
echo "PASS"
