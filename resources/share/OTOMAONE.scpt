#!/bin/sh
# Stops the recording that OTOMATWO.scpt started; the recorder closes its file as it ends.
# With no recording running it does nothing.

runtime=${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}
pidfile="$runtime/vede-recording-$(id -u).pid"
[ -f "$pidfile" ] || exit 0
pid=$(cat "$pidfile" 2>/dev/null)
rm -f "$pidfile"
case "$pid" in
    ''|*[!0-9]*) exit 0 ;;
esac

# Only a recorder of ours: the number may have passed to another program since.
name=$(cat "/proc/$pid/comm" 2>/dev/null)
case "$name" in
    parecord|parec|pw-record|pw-cat) kill -TERM "$pid" 2>/dev/null ;;
esac
exit 0
