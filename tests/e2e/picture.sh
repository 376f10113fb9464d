#!/usr/bin/env bash
# The picture of the plan in real renderers: the web page of a 300-job plan opened by
# headless Chromium from a file URL with no network at all shows every job's bar in its
# DOM with the Start and Finish of the CSV job table and, printed to PDF, every job's
# name on landscape pages whose chart parts each carry their date axis; a screenshot of a
# 20-job plan has every bar where the drawing puts it; the SVG drawing is valid XML and
# librsvg renders it with its bars in place.
set -euo pipefail
ZTK=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/tmux_session.bash"
e2e_need_helper
PIXELS="$(cd "$(dirname "$0")" && pwd)/picture_pixels.py"
PYTHON=/usr/bin/python3
for tool in chromium pdftotext pdfinfo xmllint rsvg-convert "$PYTHON"; do
  command -v "$tool" >/dev/null || e2e_fail "$tool is not installed (make test installs it)"
done

cd "$E2E_DIR"
"$HELPER" plan BIG.DAT 300 && "$HELPER" plan SMALL.DAT 20 || e2e_fail "the helper wrote no project"
for name in BIG SMALL; do
  "$ZTK" export html -o "$name.html" "$name.DAT" || e2e_fail "export html of $name failed"
  "$ZTK" export svg -o "$name.svg" "$name.DAT" || e2e_fail "export svg of $name failed"
done

# chromium ARGUMENT...: headless, in a network namespace of its own when this runs as root
# (which also needs --no-sandbox), else with its own fetching switched off.
chromium_run() {
  local profile
  profile=$(mktemp -d "$E2E_DIR/profile-XXXXXX")
  local -a run=(chromium --headless --disable-gpu --no-first-run --disable-background-networking
    --disable-component-update --disable-sync --user-data-dir="$profile"
    --force-device-scale-factor=1 --hide-scrollbars)
  if [[ $(id -u) == 0 ]]; then
    run=(unshare --net "${run[@]}" --no-sandbox)
  fi
  timeout 60 "${run[@]}" "$@" 2>>"$E2E_DIR/chromium.log"
}

chromium_run --dump-dom "file://$E2E_DIR/BIG.html" >BIG.dom || e2e_fail "chromium did not load the page"
bars=$(grep -o 'data-job="[0-9]*"' BIG.dom | sort -u | wc -l)
[[ "$bars" == 300 ]] || e2e_fail "the DOM shows $bars bars, not 300"
grep -q '<table class="jobs">' BIG.dom || e2e_fail "the DOM has no job table"
# Each bar's dates are the Start and Finish of its job in the CSV job table.
"$ZTK" export csv BIG.DAT >BIG.csv || e2e_fail "export csv failed"
"$PYTHON" - BIG.dom BIG.csv <<'CHECK' || e2e_fail "the bars' dates are not the CSV's"
import csv, re, sys
dom = open(sys.argv[1], encoding="utf-8").read()
shown = {m[0]: (m[1], m[2]) for m in re.findall(
    r'data-job="(\d+)" data-start="([\d-]+)" data-finish="([\d-]+)"', dom)}
rows = list(csv.DictReader(open(sys.argv[2], encoding="utf-8", newline="")))
wrong = [r["Number"] for r in rows if shown.get(r["Number"]) != (r["Start"], r["Finish"])]
print("jobs whose bar has other dates:", wrong)
sys.exit(1 if wrong or len(rows) != 300 else 0)
CHECK

chromium_run --no-pdf-header-footer --print-to-pdf="$E2E_DIR/BIG.pdf" "file://$E2E_DIR/BIG.html" ||
  e2e_fail "chromium did not print the page"
pdfinfo BIG.pdf | grep -Eq 'Page size: +841.9[0-9]* x 59[45]' || e2e_fail "the PDF is not A4 landscape"
pdftotext -raw BIG.pdf BIG.txt
for n in $(seq 1 300); do
  grep -q "Task $n \(frame\|roof\)" BIG.txt || e2e_fail "the printed page lacks the name of job $n"
done
# Every printed page that shows jobs' rows shows the dates over them.
pages=$(pdfinfo BIG.pdf | awk '/^Pages:/ { print $2 }')
for page in $(seq 1 "$pages"); do
  text=$(pdftotext -raw -f "$page" -l "$page" BIG.pdf -)
  if grep -q '^[0-9]* Task [0-9]* \(frame\|roof\)$' <<<"$text"; then
    grep -q '1985-0[67]' <<<"$text" || e2e_fail "page $page shows jobs without the date axis"
  fi
done

chromium_run --window-size=2000,1600 --screenshot="$E2E_DIR/SMALL.png" "file://$E2E_DIR/SMALL.html" ||
  e2e_fail "chromium took no screenshot"
"$PYTHON" "$PIXELS" SMALL.png SMALL.html page >pixels.log || e2e_fail "the screenshot: $(cat pixels.log)"

for name in BIG SMALL; do
  xmllint --noout --nonet "$name.svg" || e2e_fail "$name.svg is not valid XML"
  rsvg-convert "$name.svg" -o "$name.rsvg.png" || e2e_fail "librsvg did not render $name.svg"
done
"$PYTHON" "$PIXELS" SMALL.rsvg.png SMALL.svg svg >pixels.log || e2e_fail "the SVG: $(cat pixels.log)"
