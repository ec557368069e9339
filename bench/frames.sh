#!/usr/bin/env bash
# The frame benchmark: fixed stretches of play drawn through the OpenGL device (llvmpipe on a
# machine without a graphics card) at 640 x 480 and 1280 x 960. Each stretch is a seeded,
# repeatable run (the aiming player or a key script), run without drawing up to its first
# update and drawn from there; every drawn frame is timed to the end of its drawing.
# Prints per stretch the frame time (median, 95th and 99th percentile, most), the device work
# per frame (draws, clears, copies, target switches, kilobytes uploaded) and the CPU time per
# frame of every thread, with the machine's load and the share of CPU time the host stole
# beside it.
# FRAMES_RES="640x480" limits the sizes; FRAMES_ONLY=boss runs the stretches whose name holds it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../${VL_BUILD_DIR:-build}/game"
sizes=${FRAMES_RES:-"640x480 1280x960"}
only=${FRAMES_ONLY:-}
stage=(--stage 0 --difficulty 1)

# name, first drawn update, last update, player arguments...
stretches=(
  "busiest-wave|6600|7200|--aim-bot ${stage[*]}"
  "boss-fight|8700|9700|--aim-bot ${stage[*]}"
  "climb-sun-flare|5300|5900|--aim-bot ${stage[*]}"
  "pause-blur|380|1000|--input $here/data/pause.txt ${stage[*]}"
  "title-menu|40|660|--input $here/data/title_menu.txt"
  # "title-3d-scene|...": the title's 3D scene with the menu, once the scene engine draws it.
)

# Time stolen by the host (on a shared virtual machine) during a run, in per cent of all CPU
# time: a run with much of it stolen measures the host's load more than the game.
cpu_counts() { awk '/^cpu /{print $9, $2+$3+$4+$5+$6+$7+$8+$9}' /proc/stat; }
stolen() { echo "$1 $2" | awk '{d = $4 - $2; printf "%.0f", (d > 0 ? 100 * ($3 - $1) / d : 0)}'; }

# Start-up: from the process start to the first frame (the loading screen) and the first title
# frame, on the headless clock (no waiting between updates), and the peak resident memory.
start=$({ /usr/bin/time -f "peak RSS %M KB, CPU %U s user %S s system" ./vesperlance-headless --gl --updates 30 --profile >/dev/null; } 2>&1 |
        sed -n 's/.*| \(first frame.*\)$/\1/p; s/^peak RSS/peak RSS/p' | tr '\n' ' ')
echo "start-up: ${start}| load $(cut -d' ' -f1 /proc/loadavg)"
echo "frame benchmark on $(LIBGL_ALWAYS_SOFTWARE=1 ./vesperlance-headless --version 2>/dev/null || echo vesperlance-headless), $(nproc) cores, LP_NUM_THREADS=${LP_NUM_THREADS:-default}"
for size in $sizes; do
  for s in "${stretches[@]}"; do
    IFS='|' read -r name from to player <<< "$s"
    [ -n "$only" ] && [[ "$name" != *"$only"* ]] && continue
    before=$(cpu_counts)
    # shellcheck disable=SC2086
    out=$(./vesperlance-headless --gl --resolution "$size" $player --draw-from "$from" --updates "$to" --profile 2>&1 >/dev/null |
          sed -n 's/^frame profile: //p')
    load=$(cut -d' ' -f1 /proc/loadavg)
    printf '%-16s %-9s %s | load %s, stolen %s%%\n' "$name" "$size" "${out:-no frames}" "$load" "$(stolen "$before" "$(cpu_counts)")"
  done
done
