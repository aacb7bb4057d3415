#!/usr/bin/env bash
# Synthesises the program's two sound effects into assets/ with sox:
#   CANT.WAV     a soft falling two-note chime (the settings were reset)
#   JAPYEAH.WAV  a bright rising four-note chime (the user guide opens)
# Plain sine tones without dither, so every run writes the same bytes.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
rate=22050

# note FILE FREQ LENGTH START: a bell-like tone (fundamental plus a quiet
# octave) that starts START seconds into the clip and dies away.
note() {
  local file=$1 freq=$2 len=$3 start=$4
  local octave
  octave=$(awk "BEGIN{print $freq*2}")
  sox -V1 -R -D -n -r $rate -c 1 -b 16 "$tmp/a.wav" synth "$len" sine "$freq" vol 0.8
  sox -V1 -R -D -n -r $rate -c 1 -b 16 "$tmp/b.wav" synth "$len" sine "$octave" vol 0.2
  sox -V1 -R -D -m "$tmp/a.wav" "$tmp/b.wav" "$tmp/c.wav"
  sox -V1 -R -D "$tmp/c.wav" "$file" fade l 0.004 "$len" "$(awk "BEGIN{print $len-0.01}")" pad "$start"
}

# mix OUT LENGTH NOTES...: the notes laid over each other, trimmed, with
# headroom so the sum never clips.
mix() {
  local out=$1 len=$2
  shift 2
  sox -V1 -R -D -m "$@" -b 16 "$tmp/mix.wav"
  sox -V1 -R -D "$tmp/mix.wav" -b 16 "$out" trim 0 "$len" gain -n -3 fade t 0 "$len" 0.05
}

note "$tmp/c1.wav" 783.99 0.35 0.00  # G5
note "$tmp/c2.wav" 523.25 0.45 0.16  # C5
mix "$here/assets/CANT.WAV" 0.62 "$tmp/c1.wav" "$tmp/c2.wav"

note "$tmp/j1.wav" 523.25 0.40 0.00  # C5
note "$tmp/j2.wav" 659.26 0.40 0.09  # E5
note "$tmp/j3.wav" 783.99 0.40 0.18  # G5
note "$tmp/j4.wav" 1046.50 0.55 0.27 # C6
mix "$here/assets/JAPYEAH.WAV" 0.85 "$tmp/j1.wav" "$tmp/j2.wav" "$tmp/j3.wav" "$tmp/j4.wav"

echo "wrote assets/CANT.WAV assets/JAPYEAH.WAV"
