#!/usr/bin/env bash
# Writes the seeds of fuzz_sound into corpus/sound: 64 frames of a tone in
# each common layout of a WAVE file, one file without samples and one beyond
# the limits. sox is asked for no dither and its repeatable random numbers,
# so the same bytes come out every time.
#
#   tests/fuzz/make_sound_seeds.sh
set -euo pipefail
out=$(cd "$(dirname "$0")" && pwd)/corpus/sound
mkdir -p "$out"
while read -r name rate channels encoding; do
  # shellcheck disable=SC2086  # the encoding is options
  sox -R -D -r "$rate" -c "$channels" -n $encoding "$out/$name.wav" synth 64s sine 1000 vol 0.5
done <<'SEEDS'
pcm8_mono_22050 22050 1 -e unsigned -b 8
pcm8_stereo_11025 11025 2 -e unsigned -b 8
pcm16_mono_44100 44100 1 -e signed -b 16
pcm16_stereo_44100 44100 2 -e signed -b 16
pcm16_stereo_48000 48000 2 -e signed -b 16
pcm16_6ch_48000 48000 6 -e signed -b 16
pcm24_stereo_96000 96000 2 -e signed -b 24
pcm32_mono_8000 8000 1 -e signed -b 32
float32_stereo_44100 44100 2 -e floating-point -b 32
ima_adpcm_mono_22050 22050 1 -e ima-adpcm
ms_adpcm_mono_8000 8000 1 -e ms-adpcm
alaw_mono_8000 8000 1 -e a-law
ulaw_mono_8000 8000 1 -e u-law
SEEDS
sox -R -D -r 44100 -c 2 -n -e signed -b 16 "$out/no_samples.wav" trim 0 0
# Well-formed, and refused: at 1 Hz, these 3,144 bytes once asked the
# converter for 2 GB.
sox -R -D -r 1 -c 1 -n -e unsigned -b 8 "$out/refused_rate_1hz.wav" synth 3100s sine 0.1 vol 0.5
