#!/usr/bin/env bash
# Replay verification speed: records a full-length stage with the bot, then times its replay
# headless on the null device and reports updates per second.
set -euo pipefail
cd "$(dirname "$0")/../${VL_BUILD_DIR:-build}/game"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
updates=10588  # a whole 180-second stage
./vesperlance-headless --stage 0 --bot 11 --updates $updates --record "$tmp/stage.vlr" > "$tmp/rec.txt"
start=$(date +%s.%N)
./vesperlance-headless --replay "$tmp/stage.vlr" --updates $updates > "$tmp/play.txt"
end=$(date +%s.%N)
cmp -s "$tmp/rec.txt" "$tmp/play.txt" || { echo "replay differs from the recording"; exit 1; }
awk -v n=$updates -v a="$start" -v b="$end" \
  'BEGIN { t = b - a; printf "replay verification: %d updates in %.3f s = %.0f updates/s (process start included)\n", n, t, n / t }'
