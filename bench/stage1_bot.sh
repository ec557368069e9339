#!/usr/bin/env bash
# Stage 1 from its start past the boss row (ScrollPos 41 900, about 8 600 updates; 10 500 in all) on normal,
# headless on the null device without drawing: updates per second, the most objects alive at
# once and the peak resident memory. Two players: the random bot (made invincible so that the
# game runs the whole stage, to the guardian's eraser at time over) and the aiming player, whose
# game is busier (it destroys far more, beats the guardian near update 9 900 and plays on into
# episode 2).
# The time is the best of five runs (the host is shared; the best run is the least disturbed);
# the rate per second of CPU time the process used is shown too, which a busy host disturbs less.
set -euo pipefail
cd "$(dirname "$0")/../${VL_BUILD_DIR:-build}/game"
updates=10500
run() {  # label, player arguments...
  local label=$1
  shift
  local best="" out peak rss cpu=""
  for _ in 1 2 3 4 5; do
    local start end
    start=$(date +%s.%N)
    out=$( { /usr/bin/time -f "rss_kb=%M cpu_s=%U+%S" ./vesperlance-headless --stage 0 --difficulty 1 "$@" \
             --no-draw --stats --updates $updates > /dev/null; } 2>&1)
    end=$(date +%s.%N)
    best=$(awk -v a="$start" -v b="$end" -v m="$best" 'BEGIN { t = b - a; print (m == "" || t < m) ? t : m }')
    cpu=$(sed -n 's/.*cpu_s=\([0-9.]*\)+\([0-9.]*\).*/\1 \2/p' <<< "$out" |
          awk -v m="$cpu" '{ t = $1 + $2; print (m == "" || t < m) ? t : m }')
  done
  peak=$(sed -n 's/^peak objects=\([0-9]*\)$/\1/p' <<< "$out")
  rss=$(sed -n 's/.*rss_kb=\([0-9]*\).*/\1/p' <<< "$out")
  awk -v l="$label" -v n=$updates -v t="$best" -v c="$cpu" -v p="$peak" -v r="$rss" \
    'BEGIN { printf "stage 1 (%s): %d updates in %.3f s = %.0f updates/s (process start included; %.0f per second of CPU time), peak objects %d, peak RSS %.1f MB\n", l, n, t, n / t, (c > 0 ? n / c : 0), p, r / 1024 }'
}
run "random bot" --bot 5 --invincible
run "aiming player" --aim-bot
