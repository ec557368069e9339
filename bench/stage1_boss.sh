#!/usr/bin/env bash
# Stage 1 on normal with the aiming player, which beats the guardian (the result screen opens
# near update 9930), headless:
#  1. without drawing, on the null device: the whole stage's updates per second (best of three
#     runs, process start included), and the boss fight's own rate and its most objects alive;
#  2. drawn with OpenGL (llvmpipe here) at 640 x 480 from the guardian's arrival on: the time
#     of one drawn update during the fight, and the drawing's share of it.
set -euo pipefail
cd "$(dirname "$0")/../${VL_BUILD_DIR:-build}/game"
updates=9930
arrival=8590  # the guardian's wave row is reached near update 8599

best="" fight=""
for _ in 1 2 3; do
  start=$(date +%s.%N)
  out=$(./vesperlance-headless --stage 0 --difficulty 1 --aim-bot --no-draw --stats --updates $updates 2>&1 >/dev/null)
  end=$(date +%s.%N)
  best=$(awk -v a="$start" -v b="$end" -v m="$best" 'BEGIN { t = b - a; print (m == "" || t < m) ? t : m }')
  line=$(grep '^boss fight' <<< "$out" || true)
  rate=$(sed -n 's/.* \([0-9]*\) updates\/s.*/\1/p' <<< "$line")
  if [ -z "$fight" ] || [ "${rate:-0}" -gt "$(sed -n 's/.* \([0-9]*\) updates\/s.*/\1/p' <<< "$fight")" ]; then fight=$line; fi
done
peak=$(sed -n 's/^peak objects=\([0-9]*\)$/\1/p' <<< "$out")
awk -v n=$updates -v t="$best" -v p="$peak" \
  'BEGIN { printf "stage 1 with its guardian (aiming player, normal, no drawing): %d updates in %.3f s = %.0f updates/s (process start included), peak objects %d\n", n, t, n / t, p }'
echo "  ${fight:-boss fight: not reached}"

drawn=$(./vesperlance-headless --gl --stage 0 --difficulty 1 --aim-bot --stats --draw-from $arrival --updates $updates 2>&1 >/dev/null |
        grep '^boss fight' || true)
echo "  drawn (OpenGL, 640 x 480): ${drawn:-boss fight: not reached}"
awk -v a="$fight" -v b="$drawn" 'BEGIN {
  if (match(a, /[0-9.]+ ms per update/) == 0) exit; pa = substr(a, RSTART, RLENGTH) + 0
  if (match(b, /[0-9.]+ ms per update/) == 0) exit; pb = substr(b, RSTART, RLENGTH) + 0
  printf "  drawing a frame of the fight: about %.2f ms\n", pb - pa }'
