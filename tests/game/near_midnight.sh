#!/bin/bash
# The whole game played from a few minutes before midnight by the machine's clock: its minutes of
# play must not cross into the next day (a daily bonus would pop up over a level, the adverts'
# minute would count differently). The local time is set through TZ, so no clock is faked.
# usage: near_midnight.sh AHA SCRIPT
set -eu
aha=$1 script=$2
target=$((23 * 3600 + 57 * 60 + 44))  # the whole game from here crossed midnight on its boat at level 15
now=$(($(date -u +%s) % 86400))
off=$(((now - target + 86400) % 86400))
sign=+
if ((off > 43200)); then
    off=$((86400 - off))
    sign=-
fi
tz=$(printf 'AHA%s%02d:%02d:%02d' "$sign" $((off / 3600)) $((off / 60 % 60)) $((off % 60)))
echo "local time $(TZ=$tz date '+%H:%M:%S') ($tz)"
TZ=$tz exec "$aha" --headless --fresh --script "$script"
