#!/usr/bin/env bash
# Stage 1's balance, headless on the null device, for both ships on easy, normal and hard, with
# two players: one who holds the fire button and never moves (a newcomer), and the aiming
# player. For each game: how long the mothership lasts and how much of it is left, the longest
# stretch of play without an enemy on screen (the climb above the clouds left out) and how the
# game stood at the end (the state line's state: 1 playing, also on into episode 2 after a won
# stage; 5 the result screen; 3 or 0 lost).
# What the wave tables aim at: the still player keeps the mothership through the whole stage on
# easy and for at least 90 s on normal; the aiming player keeps over half of it on normal and
# beats the stage on easy and normal; no stretch without an enemy lasts over 8 s; hard stays
# hard. Lines that miss an aim end in "  <-- MISSED: ..." (the script still succeeds: the
# figures move with the content and are read, not enforced).
set -euo pipefail
cd "$(dirname "$0")/../${VL_BUILD_DIR:-build}/game"
updates=${BALANCE_UPDATES:-11100}  # to time over (180 s of play) for a game not won
still=$(mktemp)
trap 'rm -f "$still"' EXIT
echo "$updates - shot" > "$still"

names=(easy normal hard)
for ship in rifle blade; do
  for d in 0 1 2; do
    for player in still aiming; do
      if [ $player = still ]; then who=(--input "$still"); else who=(--aim-bot); fi
      out=$(./vesperlance-headless --stage 0 --difficulty $d --ship $ship "${who[@]}" --no-draw --stats \
              --updates "$updates" 2>&1)
      err=$(grep '^balance:' <<< "$out" || true)
      state=$(sed -n 's/.*state=\([0-9]*\).*/\1/p' <<< "$out")
      awk -v ship=$ship -v diff=${names[$d]} -v player=$player -v state="$state" -v line="$err" 'BEGIN {
        kept = 0; lost = match(line, /lost after [0-9.]+ s/)
        if (lost) kept = substr(line, RSTART + 11, RLENGTH - 13) + 0
        match(line, /last -?[0-9]+ of [0-9]+ \([0-9-]+%\)/); last = substr(line, RSTART, RLENGTH)
        split(last, w, /[ ()%]+/); pct = w[5] + 0
        match(line, /enemy on screen [0-9.]+ s/); gap = substr(line, RSTART + 16, RLENGTH - 18) + 0
        miss = ""
        if (diff != "hard" && gap > 8) miss = miss " gap over 8 s;"
        if (player == "still" && diff == "easy" && lost) miss = miss " mothership lost on easy;"
        if (player == "still" && diff == "normal" && lost && kept < 90) miss = miss " mothership lost before 90 s;"
        if (player == "aiming" && diff == "normal" && pct <= 50) miss = miss " half the mothership or less left;"
        if (player == "aiming" && diff != "hard" && line !~ /stage cleared/) miss = miss " stage not beaten;"
        sub(/^balance: /, "", line)
        printf "%-5s %-6s %-6s state %s: %s%s\n", ship, diff, player, state, line, miss == "" ? "" : "  <-- MISSED:" miss
      }'
    done
  done
done
