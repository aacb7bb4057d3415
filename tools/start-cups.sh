#!/usr/bin/env bash
# Starts the print spooler for the printing tests, with two queues:
#   PDF       the cups-pdf virtual printer (default queue); its files land in
#             /var/tmp/cups-pdf as <title>-job_<id>.pdf, re-made by Ghostscript
#   CardFile  a PDF printer with 18/36 pt hardware margins whose device is
#             the file /var/tmp/cups-pdf/cardfile.pdf, Qt's PDF unchanged
#   Refusing  a queue that rejects every job
# Idempotent and quick when everything is already up. Needs root (or sudo).
set -euo pipefail

out=/var/tmp/cups-pdf
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    SUDO="sudo -n"
  else
    echo "start-cups: needs root or sudo" >&2
    exit 1
  fi
fi

running() { lpstat -r 2>/dev/null | grep -q 'scheduler is running'; }
accepting() { lpstat -a "$1" 2>/dev/null | grep -q accepting; }

if running && accepting PDF && accepting CardFile && lpstat -p Refusing >/dev/null 2>&1; then
  exit 0
fi

$SUDO mkdir -p "$out"
$SUDO chmod 1777 "$out"

conf=/etc/cups/cups-pdf.conf
if ! grep -qx "Out $out" "$conf" 2>/dev/null; then
  if grep -q '^Out ' "$conf" 2>/dev/null; then
    $SUDO sed -i "s|^Out .*|Out $out|" "$conf"
  else
    echo "Out $out" | $SUDO tee -a "$conf" >/dev/null
  fi
fi

# A file as a printer's device needs FileDevice; cupsd reads it at start.
files=/etc/cups/cups-files.conf
restart=no
if ! grep -qx 'FileDevice Yes' "$files"; then
  echo 'FileDevice Yes' | $SUDO tee -a "$files" >/dev/null
  restart=yes
fi
if running && [ "$restart" = yes ]; then
  # The running scheduler's own pid file names it.
  if [ -s /run/cups/cupsd.pid ]; then
    $SUDO kill "$(cat /run/cups/cupsd.pid)" || true
  else
    echo "start-cups: restart cupsd to let it read FileDevice" >&2
    exit 1
  fi
  for _ in $(seq 50); do running || break; sleep 0.1; done
fi

if ! running; then
  $SUDO /usr/sbin/cupsd
  for _ in $(seq 100); do
    running && break
    sleep 0.1
  done
fi
if ! running; then
  echo "start-cups: cupsd did not start" >&2
  exit 1
fi

quiet() { "$@" 2>&1 | { grep -v -i 'deprecated' >&2 || true; }; }
if ! lpstat -p PDF >/dev/null 2>&1; then
  quiet $SUDO lpadmin -p PDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd
fi
if ! lpstat -p CardFile >/dev/null 2>&1; then
  quiet $SUDO lpadmin -p CardFile -E -v "file://$out/cardfile.pdf" \
    -m lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd -o PageSize=A4
fi
if ! lpstat -p Refusing >/dev/null 2>&1; then
  quiet $SUDO lpadmin -p Refusing -E -v "file:///dev/null" \
    -m lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd
fi
$SUDO cupsreject -r "refuses every job" Refusing
for q in PDF CardFile; do
  $SUDO cupsenable "$q"
  $SUDO cupsaccept "$q"
done
$SUDO lpadmin -d PDF
echo "start-cups: queues PDF, CardFile and Refusing ready, output in $out"
