#!/usr/bin/env bash
# The PC-Logger on eight input ports at 115200 baud, its records at 20 Hz recorded into
# a continuous archive, in two rounds: every port at the full line rate, then every
# port with a typical instrument of its own. In each round the idle program runs
# beside it for the same time. Passes when, in both rounds, every byte each instrument
# wrote is in the archive, in order, in its own channel of unit 1's records, the
# records' sequence is unbroken, and no port counted overrun.
#
#   bench/pc_logger.sh [SECONDS]          (default 60)
#   BUILD=build bench/pc_logger.sh 10     a quick look with another build folder
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scratch.sh
source "$root/bench/scratch.sh"
bench_seconds 60 "$@"
bench_build bench_pc_instruments bench_pc_logger
scratch_folder pclogger
for k in 1 2 3 4 5 6 7 8; do export "KVHOST_COM$k=$work/com$k"; done

# The instruments start writing this long after their links exist: the program has
# opened its ports by then. They write two seconds longer than the program measures.
delay_ms=3000
failed=0

# round NAME [INSTRUMENT OPTION]
round() {
  local name=$1 dir=$work/$1
  shift
  mkdir "$dir"
  "$build/bench_pc_instruments" "$work/com" "$dir" $((seconds + 2)) --delay-ms "$delay_ms" "$@" \
    >"$dir/instruments.out" 2>&1 &
  local instruments=$!
  pids=("$instruments")
  for _ in $(seq 50); do [[ -L $work/com8 ]] && break; sleep 0.1; done
  "$build/bench_pc_logger" "$seconds" --idle "$delay_ms" >"$dir/idle.out" 2>"$dir/idle.err" &
  local idle=$!
  pids+=("$idle")
  local status=0
  "$build/bench_pc_logger" "$seconds" "$dir/archive.arc" >"$dir/host.out" 2>"$dir/host.err" ||
    status=$?
  wait "$idle" || status=$?
  kill -TERM "$instruments"
  wait "$instruments" || true
  pids=()
  rm -f "$work"/com?
  if [[ $status -ne 0 ]] || ! grep -q '^cpu_ms=' "$dir/host.out" "$dir/idle.out"; then
    echo "$name: a program failed (status $status):" >&2
    cat "$dir"/*.out "$dir"/*.err >&2
    exit 2
  fi
  echo "== $name"
  cat "$dir/instruments.out" | grep written_bytes
  echo "pc logger: $(cat "$dir/host.out")"
  echo "idle:      $(cat "$dir/idle.out")"
  python3 - "$dir" <<'PY' || failed=1
import os, struct, sys
folder = sys.argv[1]
data = open(os.path.join(folder, "archive.arc"), "rb").read()
channels = [bytearray() for _ in range(8)]
pos = records = bad = full = 0
stamps, most = [], [0] * 8
while pos + 32 <= len(data):
    fmt, tunit, unit, seq = data[pos:pos + 4]
    n, = struct.unpack_from("<H", data, pos + 4)
    stamp, = struct.unpack_from("<i", data, pos + 6)
    counts = struct.unpack_from("<9h", data, pos + 10)
    ok = (fmt, tunit, unit, seq) == (1, 1, 1, records % 256) and sum(counts) == n and \
        counts[8] == 0 and data[pos + 28 + n:pos + 32 + n] == b"####"
    bad += not ok
    at = pos + 28
    for c in range(8):
        channels[c] += data[at:at + counts[c]]
        most[c] = max(most[c], counts[c])
        at += counts[c]
    full += n == 4096
    stamps.append(stamp)
    records += 1
    pos += 32 + n
lost = 0
for c in range(8):
    sent = open(os.path.join(folder, "port%d.sent" % (c + 1)), "rb").read()
    same = bytes(channels[c]) == sent
    lost += not same
    print(f"  port {c + 1}: sent {len(sent)} recorded {len(channels[c])} "
          f"{'same' if same else 'DIFFERENT'}, at most {most[c]} in a record")
gaps = sorted(b - a for a, b in zip(stamps, stamps[1:]))
median = gaps[len(gaps) // 2] * 10 if gaps else 0
print(f"  records={records} bad_records={bad} full_records={full} "
      f"median_interval_ms={median} trailing_bytes={len(data) - pos}")
sys.exit(0 if lost == 0 and bad == 0 and pos == len(data) else 1)
PY
  # Kept, but late: the input came faster than the records carry it off.
  local backlog
  backlog=$(grep -o 'backlog_bytes_at_end=[0-9]*' "$dir/host.out" | cut -d= -f2)
  if ((backlog > 4096)); then
    echo "  the records fell behind the input: $backlog bytes waited when the measured time ended"
  fi
  grep -q ' overrun_bytes=0 ' "$dir/host.out" || failed=1
  grep -q ' unit1_gaps=0 ' "$dir/host.out" || failed=1
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors; $seconds s a round"
round full
round lines --lines
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
if ((failed)); then
  echo "a byte was lost, altered or out of order, or a port overran: NOT met"
else
  echo "every byte in order in its channel, no overrun, no sequence gap: met"
fi
exit "$failed"
