#!/bin/sh
# Stops the desktop music player, through MPRIS (playerctl).
# Without playerctl, or with no player running, it does nothing.
command -v playerctl >/dev/null 2>&1 || exit 0
playerctl stop >/dev/null 2>&1
exit 0
