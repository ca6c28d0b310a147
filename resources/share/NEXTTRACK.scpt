#!/bin/sh
# Skips the desktop music player to its next track, through MPRIS (playerctl).
# Without playerctl, or with no player running, it does nothing.
command -v playerctl >/dev/null 2>&1 || exit 0
playerctl next >/dev/null 2>&1
exit 0
