#!/bin/sh
# Starts recording the sound output into the Music folder, detached, so that the program goes
# on at once; OTOMAONE.scpt stops it. Without a recorder (parecord, pw-record) it does nothing.

runtime=${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}
pidfile="$runtime/vede-recording-$(id -u).pid"

# Already recording: leave that recording alone.
if [ -f "$pidfile" ]; then
    pid=$(cat "$pidfile" 2>/dev/null)
    case "$pid" in
        ''|*[!0-9]*) ;;
        *) kill -0 "$pid" 2>/dev/null && exit 0 ;;
    esac
    rm -f "$pidfile"
fi

if command -v parecord >/dev/null 2>&1; then
    set -- parecord --device=@DEFAULT_MONITOR@ --file-format=wav
elif command -v pw-record >/dev/null 2>&1; then
    set -- pw-record -P '{ stream.capture.sink = true }'
else
    exit 0
fi

music=""
if command -v xdg-user-dir >/dev/null 2>&1; then
    music=$(xdg-user-dir MUSIC 2>/dev/null)
fi
if [ -z "$music" ] || [ "$music" = "$HOME" ]; then
    music="$HOME/Music"
fi
mkdir -p "$music" 2>/dev/null || exit 0
set -- "$@" "$music/VEDE-$(date +%Y%m%d-%H%M%S).wav"

# A session of its own, so that the recording outlives this script and the program's wait.
if command -v setsid >/dev/null 2>&1; then
    setsid "$@" </dev/null >/dev/null 2>&1 &
else
    nohup "$@" </dev/null >/dev/null 2>&1 &
fi
recorder=$!
echo $recorder > "$pidfile"

# The program ends this script's process group once the script returns: wait (briefly) until
# the recorder has left it for its own session.
group_of() {
    read -r _ _ _ _ group _ < "/proc/$1/stat" 2>/dev/null && echo "$group"
}
own=$(group_of $$)
tries=0
while [ "$(group_of "$recorder")" = "$own" ] && [ $tries -lt 200 ]; do
    sleep 0.01
    tries=$((tries + 1))
done
exit 0
