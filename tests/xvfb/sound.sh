# The sound device, recorded by SDL's disk driver: the samples come out as
# they went in (16-bit stereo at 44.1 kHz, unchanged at full volume); a sound
# played again while it plays starts over instead of doubling; two different
# sounds mix. The probe plays A (1000), A again 100 ms later, then B (300) 100 ms after.
source "$(dirname "$0")/lib.sh"

xvfb_start
raw="$WORK/device.raw"
start_app sound VELLUMBA_PROBE_MODE=sound SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw"
expect_exit "$BG_PID" 0 20
grep -qx 'sounds 0 1' "$WORK/sound.out" || fail "SoundCreate did not give ids 0 and 1"

# Runs of equal frames: "left right count", in order.
od -An -v -td2 -w4 "$raw" |
  awk '{ f = $1 " " $2 } f != last { if (n) print last, n; last = f; n = 0 } { n++ } END { print last, n }' \
  >"$WORK/runs"
levels=$(awk '$1 != 0 || $2 != 0 { print $1 "/" $2 }' "$WORK/runs" | tr '\n' ' ')
note "levels in order: $levels"
[ "$levels" = "1000/1000 1300/1300 300/300 " ] || fail "heard $levels, not A, A with B, B"
# A restarted: it lasts its own 0.3 s (13230 frames) plus the time until the restart.
aFrames=$(awk '$1 == 1000 || $1 == 1300 { n += $3 } END { print n }' "$WORK/runs")
bFrames=$(awk '$1 == 1300 || $1 == 300 { n += $3 } END { print n }' "$WORK/runs")
note "A sounded $aFrames frames, B $bFrames"
[ "$bFrames" = 13230 ] || fail "B lasted $bFrames frames, not 13230"
[ "$aFrames" -gt 15000 ] && [ "$aFrames" -lt 26460 ] || fail "A lasted $aFrames frames: not started over"
