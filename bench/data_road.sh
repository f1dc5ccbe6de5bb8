#!/usr/bin/env bash
# No record lost with a modal box open: the program records a continuous archive of
# units 1..4 streaming 100-byte records at 115200 baud (a record every 60 ms for each
# unit, about 67 a second: 4 x 136 bytes every 60 ms, 9.1 KB/s, 79 % of the 11.5 KB/s
# that the line carries, so that the simulator never drops a packet of its own) while a unit-5 record's "Mux ID Error" box stays open for
# the whole stream; then the box closes and the backlog drains. Passes when the archive
# holds every record sent, in order, each as sent with its header little-endian, and
# the port counted no overrun.
#
#   bench/data_road.sh [SECONDS]          (default 60)
#   BUILD=build bench/data_road.sh 10     a quick look with another build folder
set -euo pipefail

seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/bench-release}
if [[ ! -f $build/build.ninja ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j3 --target kvlogger-sim bench_data_road >/dev/null

# shellcheck source=scratch.sh
source "$root/bench/scratch.sh"
scratch_folder road

# The stream starts 3 s after the simulator, once the program records.
"$build/kvlogger-sim" --link "$work/link" --bare --baud 115200 --status-interval-ms 0 \
  --units 1,2,3,4 --data-interval-ms 60 --data-bytes 100 --data-delay-ms 3000 \
  --data-seconds "$seconds" --first-unit 5 >"$work/sim.log" 2>&1 &
sim_pid=$!
pids=("$sim_pid")
for _ in $(seq 50); do [[ -L $work/link ]] && break; sleep 0.1; done

KVHOST_COM1=$work/link "$build/bench_data_road" $((seconds + 3)) "$work/archive.arc" \
  >"$work/host.log" 2>"$work/host.err" || { cat "$work/host.err" >&2; exit 2; }
kill -TERM "$sim_pid"
wait "$sim_pid" || true
pids=()
cat "$work/host.log"
tail -n 1 "$work/sim.log"

python3 - "$work/archive.arc" "$work/sim.log" <<'PY'
import re, struct, sys
data = open(sys.argv[1], "rb").read()
sent = int(re.search(r"data_records=(\d+)", open(sys.argv[2]).read().splitlines()[-1]).group(1))
pos, kept, bad, expect = 0, 0, 0, {}
units = [1, 2, 3, 4]
while pos + 32 <= len(data):
    unit, seq = data[pos + 2], data[pos + 3]
    n, = struct.unpack_from("<H", data, pos + 4)
    counts = struct.unpack_from("<9h", data, pos + 10)
    body = data[pos + 28:pos + 28 + n]
    ok = (unit == units[kept % 4] and seq == expect.get(unit, 0) and n == 100 and
          counts[0] == 100 and body.startswith(b"$SIM,%03u,%u" % (seq, unit)) and
          data[pos + 28 + n:pos + 32 + n] == b"####")
    bad += not ok
    expect[unit] = (seq + 1) % 256
    kept += 1
    pos += 32 + n
print(f"records_sent={sent} records_in_archive={kept} out_of_order_or_altered={bad} "
      f"trailing_bytes={len(data) - pos}")
sys.exit(0 if kept == sent and bad == 0 and pos == len(data) else 1)
PY
grep -q "overrun_bytes=0" "$work/host.log"
# A packet the simulator's own queue dropped would leave the line's share, not the
# host, to blame for a short archive: the stream must stay under the line.
grep -q "packets_dropped=0 " "$work/sim.log" || {
  echo "the simulator dropped packets of its own: the stream is above the line" >&2
  exit 1
}
