#!/usr/bin/env bash
# Makes sure a CUPS scheduler answers and has the cups-pdf queue "PDF" that the printing
# tests print through (its files land in ~/PDF). Run as root by setup.sh --printing.
#
# The scheduler is the machine's own, the one CUPS's clients reach (CUPS_SERVER, else
# the local socket). One that does not answer is started as the machine runs services:
# through systemd when systemd runs the machine, otherwise as a cupsd of its own in the
# background, whose process id is reported. A scheduler this script did not start is
# never stopped. PDF becomes the default queue only when there is no default yet.
#
# QUILLANE_CUPSD_CONF=DIR starts a scheduler configured by DIR/cupsd.conf and
# DIR/cups-files.conf instead of the machine's (never through systemd): with CUPS_SERVER
# naming the socket it listens on, the set-up's test runs this script against a scheduler
# of its own, from no scheduler and no queue, without touching the machine's.
#
# Exits with 1 when the queue could not be made, after saying why.
set -euo pipefail

ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
config=${QUILLANE_CUPSD_CONF:-}

# "lpstat -r" exits with 0 either way: only its words tell whether the scheduler runs.
scheduler_answers() {
  [ "$(LC_ALL=C lpstat -r 2>/dev/null)" = "scheduler is running" ]
}

process_running() {
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) && [ "$state" != Z ]
}

wait_until_answering() {
  for _ in $(seq 1 100); do
    scheduler_answers && return 0
    sleep 0.1
  done
  return 1
}

# A cupsd of its own runs in the foreground of a background process, in a session of its
# own (no hang-up or Ctrl-C from this terminal reaches it), so that its process id is the
# one reported. One that does not answer within 10 s is stopped, by that id.
start_cupsd() {
  local cupsd args=(-f) errors pid
  cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
  [ -n "$config" ] && args+=(-c "$config/cupsd.conf" -s "$config/cups-files.conf")
  errors=$(mktemp)
  setsid "$cupsd" "${args[@]}" </dev/null >/dev/null 2>"$errors" &
  pid=$!
  echo "setup: started the print scheduler: $cupsd ${args[*]} (process $pid)"
  for _ in $(seq 1 100); do
    scheduler_answers && { rm -f "$errors"; return 0; }
    process_running "$pid" || break
    sleep 0.1
  done
  if process_running "$pid"; then
    echo "setup: the print scheduler started here (process $pid) does not answer; stopping it" >&2
    kill "$pid" 2>/dev/null || true
  else
    echo "setup: the print scheduler ended at once:" >&2
    cat "$errors" >&2
  fi
  rm -f "$errors"
  return 1
}

start_scheduler() {
  if [ -z "$config" ] && [ -d /run/systemd/system ]; then
    echo "setup: starting the print scheduler: systemctl start cups"
    systemctl start cups.service && wait_until_answering
  else
    start_cupsd
  fi
}

queue_exists() {
  lpstat -p PDF >/dev/null 2>&1
}

# A scheduler that has just been installed may be stopping or restarting as the package
# set it up: it is asked again, and started again when it no longer answers.
for attempt in 1 2 3; do
  [ "$attempt" = 1 ] || sleep 1
  if ! scheduler_answers && ! start_scheduler; then
    echo "setup: the print scheduler is not running (try $attempt)" >&2
    continue
  fi
  queue_exists && break
  model=()
  [ -f "$ppd" ] && model=(-P "$ppd")
  # lpadmin warns that printer drivers are deprecated even when it succeeds: its words are
  # shown only when no queue came of it.
  said=$(lpadmin -p PDF -E -v cups-pdf:/ "${model[@]}" 2>&1) || true
  queue_exists && break
  echo "setup: print queue not made (try $attempt):" >&2
  while IFS= read -r line; do echo "  $line"; done <<<"${said:-lpadmin gave no reason}" >&2
done

if ! queue_exists; then
  echo "setup: warning: the PDF print queue is missing" >&2
  exit 1
fi

# A default the user or the machine has chosen is kept.
if [ "$(LC_ALL=C lpstat -d 2>/dev/null)" = "no system default destination" ]; then
  lpadmin -d PDF
fi
# The default PostScript step would turn the text into unreadable glyph codes; the
# printing tests read the words back from the PDF the queue writes.
lpadmin -p PDF -o pdftops-renderer-default=pdftocairo
