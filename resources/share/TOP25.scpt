#!/bin/sh
# Starts the desktop music player playing, through MPRIS (playerctl).
# Without playerctl, or with no player running, it does nothing.
command -v playerctl >/dev/null 2>&1 || exit 0
playerctl play >/dev/null 2>&1
exit 0
