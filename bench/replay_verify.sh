#!/usr/bin/env bash
# Replay verification speed: records a full-length stage 1 on normal with the aiming player
# (it lasts the whole stage), then times its replay headless on the null device (a replay is
# checked without drawing) and reports updates per second.
set -euo pipefail
cd "$(dirname "$0")/../${VL_BUILD_DIR:-build}/game"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
updates=10800  # a whole 180-second stage and its ready countdown
./vesperlance-headless --stage 0 --difficulty 1 --aim-bot --updates $updates --record "$tmp/stage.vlr" > "$tmp/rec.txt"
best=""
for _ in 1 2 3 4 5; do  # best of five: the host is shared
  start=$(date +%s.%N)
  ./vesperlance-headless --difficulty 1 --replay "$tmp/stage.vlr" --updates $updates > "$tmp/play.txt"
  end=$(date +%s.%N)
  cmp -s "$tmp/rec.txt" "$tmp/play.txt" || { echo "replay differs from the recording"; exit 1; }
  best=$(awk -v a="$start" -v b="$end" -v m="$best" 'BEGIN { t = b - a; print (m == "" || t < m) ? t : m }')
done
awk -v n=$updates -v t="$best" \
  'BEGIN { printf "replay verification: %d updates in %.3f s = %.0f updates/s (process start included)\n", n, t, n / t }'
