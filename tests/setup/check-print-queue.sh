#!/usr/bin/env bash
# The set-up's print queue made from nothing, as on a fresh machine whose CUPS package
# started no scheduler: scripts/print-queue.sh runs against a scheduler of its own (its
# configuration, spool and socket in a scratch folder; the machine's scheduler and queues
# are never touched) that is not running and has no queue. It must start the scheduler,
# make the PDF queue and make it the default; run again with the scheduler running and
# another default chosen, it must start nothing, keep that default and make a deleted
# queue again; with a scheduler that lacks the cups-pdf backend, and so refuses the queue,
# it must fail and give lpadmin's reason. Each scheduler is stopped by the process id the script reported.
# Usage: check-print-queue.sh SOURCE_DIR
set -euo pipefail
script=$1/scripts/print-queue.sh

fail() { echo "print queue check: $*" >&2; exit 1; }
skip() { echo "print queue check skipped: $*"; exit 77; }
[ "$(id -u)" = 0 ] || skip "the cups-pdf backend serves root only, and the set-up runs as root"
cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
if [ ! -x "$cupsd" ] || ! command -v lpadmin >/dev/null || [ ! -e /usr/lib/cups/backend/cups-pdf ]; then
  skip "CUPS or cups-pdf is not installed (scripts/setup.sh installs them)"
fi

work=$(mktemp -d)
running=() # the schedulers the script started and this check has not stopped yet
alive() { [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null || echo Z)" != Z ]; }
stop_scheduler() {
  local left=()
  for p in "${running[@]}"; do [ "$p" = "$1" ] || left+=("$p"); done
  running=("${left[@]}")
  kill "$1"
  for _ in $(seq 1 100); do
    alive "$1" || return 0
    sleep 0.1
  done
  fail "the scheduler (process $1) did not stop"
}
cleanup() {
  for pid in "${running[@]}"; do stop_scheduler "$pid" || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Clients find the scheduler, their own settings and the default destination here only.
export CUPS_SERVER=$work/cups.sock CUPS_SERVERROOT=$work/conf HOME=$work/home
unset LPDEST PRINTER
mkdir -p "$HOME"

# A scheduler configuration in $work/conf. Its helper programs are CUPS's own, or with
# "no-backends" a folder without them, so that the scheduler refuses the cups-pdf queue.
configure() {
  local conf=$work/conf helpers=/usr/lib/cups
  [ "$1" = no-backends ] && helpers=$work/empty
  rm -rf "$conf" "$work/state" && mkdir -p "$conf" "$work"/{spool,state,cache,tmp,log,empty}
  cat >"$conf/cups-files.conf" <<EOF
ServerRoot $conf
RequestRoot $work/spool
StateDir $work/state
CacheDir $work/cache
TempDir $work/tmp
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
ServerBin $helpers
DataDir /usr/share/cups
SystemGroup root
EOF
  cat >"$conf/cupsd.conf" <<EOF
Listen $CUPS_SERVER
Browsing No
WebInterface No
LogLevel warn
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
}

# Runs the script; its output in $said, the process it says it started in $pid.
run_script() {
  status=0
  said=$(QUILLANE_CUPSD_CONF=$work/conf bash "$script" 2>&1) || status=$?
  pid=$(sed -n 's/^setup: started the print scheduler: .* (process \([0-9]*\))$/\1/p' <<<"$said")
  [ -n "$pid" ] && running+=("$pid")
  return 0
}
scheduler_answers() { [ "$(LC_ALL=C lpstat -r 2>/dev/null)" = "scheduler is running" ]; }

# A scheduler that refuses the queue: the script fails and says why.
configure no-backends
run_script
[ "$status" = 1 ] || fail "a refused queue ended with $status: $said"
[ -n "$pid" ] || fail "no scheduler started: $said"
[[ $said == *'print queue not made (try 1):'*'  lpadmin: Bad device-uri scheme "cups-pdf".'* ]] || fail "lpadmin's reason not shown: $said"
[[ $said == *"the PDF print queue is missing"* ]] || fail "no warning: $said"
stop_scheduler "$pid"

# From nothing: no scheduler, no queue, no default.
configure cups
! scheduler_answers || fail "a scheduler answers at $CUPS_SERVER before the script ran"
run_script
[ "$status" = 0 ] || fail "the script ended with $status: $said"
[ -n "$pid" ] || fail "the script did not say which scheduler it started: $said"
first=$pid
[ "$(cat "/proc/$first/comm")" = cupsd ] || fail "process $first is not cupsd"
lpstat -p PDF >/dev/null || fail "no PDF queue: $said"
[ "$(LC_ALL=C lpstat -d)" = "system default destination: PDF" ] || fail "PDF is not the default: $(lpstat -d)"
[[ $(lpoptions -p PDF) == *pdftops-renderer=pdftocairo* ]] || fail "the queue renders through pdftops"

# The scheduler running, the queue gone and another default chosen.
lpadmin -p Office -E -v cups-pdf:/
lpadmin -d Office
lpadmin -x PDF
run_script
[ "$status" = 0 ] || fail "the second run ended with $status: $said"
[ -z "$pid" ] || fail "a second scheduler was started beside the running one: $said"
lpstat -p PDF >/dev/null || fail "the deleted PDF queue was not made again: $said"
[ "$(LC_ALL=C lpstat -d)" = "system default destination: Office" ] || fail "the chosen default was replaced: $(lpstat -d)"
alive "$first" || fail "the running scheduler was stopped"

stop_scheduler "$first"
! scheduler_answers || fail "a scheduler still answers once the one started was stopped"
echo "print queue check: passed"
