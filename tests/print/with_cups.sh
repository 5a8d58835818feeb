#!/usr/bin/env bash
# Runs a command with a private print service: a cupsd of its own on a socket in a temporary
# folder, with one queue that writes every job as a PDF into "$ZU_CUPS_OUT" (its name is in
# "$ZU_CUPS_QUEUE"). The PDF backend reads its settings only from /etc/cups, so the queue gets
# a settings file of its own there, named after the queue and removed at the end; nothing of
# the machine's own print setup changes. The daemon is stopped by its own pid.
#   with_cups.sh COMMAND [ARGS...]
set -euo pipefail
if ! command -v cupsd >/dev/null || [ ! -x /usr/lib/cups/backend/cups-pdf ] && [ ! -e /usr/lib/cups/backend/cups-pdf ]; then
  echo "with_cups.sh: cups-daemon and printer-driver-cups-pdf are needed (tools/setup.sh installs them)" >&2
  exit 1
fi
dir=$(mktemp -d /tmp/zu-cups.XXXXXX)
chmod 755 "$dir"
mkdir -p "$dir/etc/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/state/certs" "$dir/log" "$dir/out"
chmod 1777 "$dir/spool/tmp" "$dir/out"
cat >"$dir/etc/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel warn
WebInterface No
Browsing No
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
cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
FileDevice No
CONF
queue="ZuTestPDF$$"
queue_conf="/etc/cups/cups-pdf-$queue.conf"
cat >"$queue_conf" <<CONF
Out $dir/out
AnonDirName $dir/out
Grp root
Label 0
CONF
mkdir -p /etc/cups
/usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" &
cupsd_pid=$!
cleanup() {
  kill "$cupsd_pid" 2>/dev/null || true
  wait "$cupsd_pid" 2>/dev/null || true
  rm -rf "$dir"
  rm -f "$queue_conf"
}
trap cleanup EXIT
export CUPS_SERVER="$dir/cups.sock"
for _ in $(seq 100); do
  [ -S "$dir/cups.sock" ] && lpstat -r >/dev/null 2>&1 && break
  sleep 0.1
done
lpadmin -p "$queue" -v "cups-pdf:/$queue" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd -E
export ZU_CUPS_OUT="$dir/out" ZU_CUPS_QUEUE="$queue" ZU_CUPS_LOG="$dir/log/error_log"
set +e
"$@"
status=$?
set -e
exit $status
