#!/usr/bin/env bash
# The ranking server under load, on loopback only (127.0.0.1), bounded in time and count:
#  1. ranking-list requests per second with 10 000 stored games (wrk, 10 s, 16 connections,
#     kept open, then one per request; then paced at about 5 000 a second), with latency
#     percentiles and errors;
#  2. verified uploads per second of whole stage-1 games (an aiming player's game, recorded
#     once, sent under 24 different names so every upload is re-simulated);
#  3. memory of the server process, and of one checking process.
# Usage: bench/ranking_server.sh [seconds of list load, default 10]
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/game
seconds=${1:-10}
for p in "$game/vesperlance-server" "$game/vesperlance-verify" "$game/vesperlance-headless"; do
  [ -x "$p" ] || { echo "ranking_server: $p is missing (make build first)"; exit 1; }
done
work=$(mktemp -d /tmp/vl-bench-ranking.XXXXXX)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
start_server() {
  "$game/vesperlance-server" --listen 127.0.0.1 --port "$port" --data "$work/data" 2>>"$work/server.log" &
  server_pid=$!
  for _ in $(seq 100); do
    curl -s -o /dev/null "http://127.0.0.1:$port/ranking/v028/data/0" && return 0
    sleep 0.1
  done
  echo "ranking_server: the server did not start"; cat "$work/server.log"; exit 1
}
stop_server() { kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=""; }
# Processor seconds the server itself has used so far.
cpu() { awk -v t="$(getconf CLK_TCK)" '{ split($0, a, ") "); split(a[2], f, " "); printf "%.2f", (f[12] + f[13]) / t }' \
  "/proc/$server_pid/stat"; }
rss() { awk '/^(VmRSS|VmHWM)/ {printf "%s %d MiB  ", $1, $2/1024}' "/proc/$server_pid/status"; echo; }

# The store, created by the server, then 10 000 games put straight into it: 2 000 in each
# Sequence list and 800 in each single-episode list, a third of them with a time.
start_server
stop_server
python3 - "$work/data/ranking.sqlite3" <<'EOF'
import random, sqlite3, sys, hashlib
db = sqlite3.connect(sys.argv[1])
rng = random.Random(29)
rows = []
for set_, categories, per in ((1, 3, 2000), (0, 5, 800)):
    for c in range(categories):
        for i in range(per):
            n = len(rows)
            rows.append((set_, c, bytes(rng.randrange(48) for _ in range(8)), rng.randrange(1, 20_000_000),
                         rng.randrange(1, 900_000) if i % 3 == 0 else 0, rng.randrange(2), rng.randrange(2),
                         rng.randrange(200), 2026, 1 + n % 12, 1 + n % 28, bytes(12), "192.0.2.1", 0,
                         hashlib.sha256(str(n).encode()).digest()))
with db:
    db.executemany("INSERT INTO games (ranking_set, category, name, score, ranked_time, boost_type, ship_variant,"
                   " frame_skip, year, month, day, machine_id, address, uploaded_at, replay_digest)"
                   " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", rows)
    db.execute("INSERT INTO replays (id, bytes) SELECT id, x'1c' FROM games")
print(f"stored games: {db.execute('SELECT COUNT(*) FROM games').fetchone()[0]}")
EOF
start_server
echo "server idle: $(rss)"

# 1. Lists: every list of both sets in turn, by score and by time.
if command -v wrk >/dev/null; then
  cat >"$work/lists.lua" <<'EOF'
local paths, bodies = {}, {}
for _, set in ipairs({{"v029", 3}, {"v028", 5}}) do
  for c = 0, set[2] - 1 do
    for _, order in ipairs({"returnscore.cgi", "returntime.cgi"}) do
      paths[#paths + 1] = "/ranking/" .. set[1] .. "/" .. order
      bodies[#bodies + 1] = string.char(c, 0, 0, 0)
    end
  end
end
local headers = {["Content-Type"] = "application/octet-stream"}
for name, value in pairs(wrk.headers) do headers[name] = value end  -- those given with -H
local n = 0
request = function()
  n = n % #paths + 1
  return wrk.format("POST", paths[n], headers, bodies[n])
end
EOF
  cpu_before=$(cpu)
  echo "-- connections kept open"
  wrk -t2 -c"${BENCH_CONNECTIONS:-16}" -d"${seconds}s" --latency -s "$work/lists.lua" "http://127.0.0.1:$port"
  echo "-- a new connection per request, as the game makes them"
  wrk -t2 -c"${BENCH_CONNECTIONS:-16}" -d"${seconds}s" --latency -H "Connection: close" -s "$work/lists.lua" \
    "http://127.0.0.1:$port"
  echo "-- paced: 14 connections, each a request every 2 ms (about 5 000 a second), kept open"
  { cat "$work/lists.lua"; echo 'delay = function() return 2 end'; } >"$work/paced.lua"
  wrk -t2 -c14 -d"${seconds}s" --latency -s "$work/paced.lua" "http://127.0.0.1:$port"
  echo "server processor time for the list loads: $(python3 -c "print(round($(cpu) - $cpu_before, 2))") s"
  echo "server after the list load: $(rss)"
else
  echo "wrk is not installed (scripts/install-deps installs it): list load skipped"
fi

# 2. Uploads: one whole stage-1 game of the aiming player (it runs until the clock ends the
# stage), recorded once and sent under different names, so that each is checked again.
"$game/vesperlance-headless" --difficulty 3 --stage 0 --aim-bot --updates 10860 --record "$work/stage1.vlr" >/dev/null
/usr/bin/time -f "one check: %e s, peak memory %M KiB" "$game/vesperlance-verify" \
  < <(python3 - "$work/stage1.vlr" <<'EOF'
import sys
f = open(sys.argv[1], 'rb').read()
sys.stdout.buffer.write(bytes([28]) + f[1:47] + f[59:60] + f[60:])
EOF
) >/dev/null
python3 - "$work/stage1.vlr" "$port" "$(nproc)" "$server_pid" <<'EOF'
import concurrent.futures, os, struct, sys, time, urllib.request
f = open(sys.argv[1], 'rb').read()
port, cores, server = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
def checking_seconds():  # processor time of the server's finished child processes (the checks)
    fields = open(f"/proc/{server}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[13]) + int(fields[14])) / os.sysconf("SC_CLK_TCK")
def upload(i):
    name = b''.join(struct.pack('<i', (i >> (3 * k)) % 8 + 10) for k in range(8))
    body = bytes([30]) + name + f[33:47] + f[59:60] + bytes(24) + f[60:]
    req = urllib.request.Request(f"http://127.0.0.1:{port}/ranking/v028/rankingup.cgi", data=body, method="POST",
                                 headers={"X-Forwarded-For": f"198.51.100.{i}"})
    with urllib.request.urlopen(req, timeout=60) as r:
        return struct.unpack('<i', r.read()[:4])[0]
count = 24
cpu = checking_seconds()
start = time.monotonic()
with concurrent.futures.ThreadPoolExecutor(max_workers=cores * 2) as pool:
    statuses = list(pool.map(upload, range(count)))
took = time.monotonic() - start
cpu = checking_seconds() - cpu
accepted = statuses.count(0)
print(f"uploads: {count} whole stage-1 games, {accepted} accepted, statuses {sorted(set(statuses))}")
print(f"verified uploads: {accepted / took:.2f}/s on {cores} cores ({accepted / took / cores:.2f}/s per core of"
      f" wall time); {cpu / max(accepted, 1):.3f} processor seconds per check, {accepted / max(cpu, 1e-9):.2f}/s per"
      f" busy core")
EOF
echo "server after the uploads: $(rss)"
grep -c "accepted" "$work/server.log" | sed 's/^/server log lines of accepted uploads: /'
