#!/usr/bin/env bash
# A PC output port fed more than its line carries must not hold the program: the logger
# streams about 17 records a second of unit 1 (400 bytes each on channel 1) at 115200
# baud, and a 'Logger Output' row passes that channel to a PC port at 1200 baud (120
# bytes a second) whose far end nobody reads, while a continuous archive records. Passes
# when the program held the loop under 20 ms in every gap between two 5 ms ticks over
# the measured time, every record the logger sent is in the archive, in order and as
# sent, and every byte passed out was either written to the port or counted as dropped.
# The program's hold in a gap is the time its main thread ran there (its scheduler
# account, read at each tick) and the time its PC output writes slept (a write that
# waits for room sleeps); the time it waited for a processor, or was held up by the
# machine, is not the program's. The machine's gaps (wall time) are printed beside it.
# A second round runs the same program and stream with the row left 'In Active', for
# the same machine's gaps without the output.
#
#   bench/pc_output.sh [SECONDS]          (default 60)
#   BUILD=build bench/pc_output.sh 10     a quick look with another build folder
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scratch.sh
source "$root/bench/scratch.sh"
bench_seconds 60 "$@"
bench_build kvlogger-sim bench_pc_output
scratch_folder pcoutput

# round NAME [--no-output]: the simulator's stream starts 3 s after it, once the program
# has its ports open and records, and lasts two seconds longer than the program measures.
failed=0
round() {
  local name=$1 dir=$work/$1 load
  shift
  mkdir "$dir"
  load=$(cut -d' ' -f1 /proc/loadavg)
  rm -f "$work/link"
  "$build/kvlogger-sim" --link "$work/link" --bare --baud 115200 --status-interval-ms 0 \
    --units 1 --data-interval-ms 60 --data-bytes 400 --data-delay-ms 3000 \
    --data-seconds $((seconds + 2)) >"$dir/sim.log" 2>&1 &
  local sim_pid=$!
  pids=("$sim_pid")
  for _ in $(seq 50); do [[ -L $work/link ]] && break; sleep 0.1; done
  local status=0
  KVHOST_COM1=$work/link "$build/bench_pc_output" "$seconds" "$dir/archive.arc" "$@" \
    >"$dir/host.out" 2>"$dir/host.err" || status=$?
  kill -TERM "$sim_pid"
  wait "$sim_pid" || true
  pids=()
  if [[ $status -ne 0 ]] || ! grep -q '^cpu_ms=' "$dir/host.out"; then
    echo "$name: the program failed (status $status):" >&2
    cat "$dir/host.out" "$dir/host.err" >&2
    exit 2
  fi
  echo "== $name (load $load at its start, $(cut -d' ' -f1 /proc/loadavg) at its end)"
  echo "program:   $(cat "$dir/host.out")"
  echo "simulator: $(tail -n 1 "$dir/sim.log")"
  python3 - "$dir" "$name" <<'PY' || failed=1
import os, re, struct, sys
folder, name = sys.argv[1], sys.argv[2]
data = open(os.path.join(folder, "archive.arc"), "rb").read()
last = open(os.path.join(folder, "sim.log")).read().splitlines()[-1]
sent = int(re.search(r"data_records=(\d+)", last).group(1))
host = dict(f.split("=", 1) for f in open(os.path.join(folder, "host.out")).read().split()
            if "=" in f)
pos = kept = bad = passed = 0
while pos + 32 <= len(data):
    unit, seq = data[pos + 2], data[pos + 3]
    n, = struct.unpack_from("<H", data, pos + 4)
    counts = struct.unpack_from("<9h", data, pos + 10)
    body = data[pos + 28:pos + 28 + n]
    ok = (unit == 1 and seq == kept % 256 and n == 400 and counts[0] == 400 and
          body.startswith(b"$SIM,%03u,1" % seq) and data[pos + 28 + n:pos + 32 + n] == b"####")
    bad += not ok
    passed += counts[0]
    kept += 1
    pos += 32 + n
written, dropped = int(host["written_bytes"]), int(host["dropped_bytes"])
ms = {k: float(host[k]) for k in ("gap_max_ms", "gap_max_ran_ms", "gap_max_waited_ms",
                                  "held_max_ms", "held_max_output_slept_ms")}
print(f"  records_sent={sent} records_in_archive={kept} out_of_order_or_altered={bad} "
      f"trailing_bytes={len(data) - pos}")
every = kept == sent and bad == 0 and pos == len(data)
if not every:
    print("  a record was lost, altered or out of order")
# The machine's gap: wall time, whatever kept the loop. The program's hold: the time it
# ran in a gap and the time its PC output writes slept there.
print(f"  the machine's longest gap between two ticks: {ms['gap_max_ms']:.2f} ms, of it "
      f"{ms['gap_max_waited_ms']:.2f} ms waiting for a processor, {ms['gap_max_ran_ms']:.2f} ms "
      f"running, the rest asleep or held up")
held = (f"  the program's longest hold of the loop in a gap: {ms['held_max_ms']:.3f} ms, "
        f"{ms['held_max_output_slept_ms']:.3f} ms of it the output's writes asleep")
if name == "saturated":
    print(f"  passed_bytes={passed} written_bytes={written} dropped_bytes={dropped} "
          f"written_plus_dropped={written + dropped}")
    balanced = passed == written + dropped and dropped > 0
    if not balanced:
        print("  the bytes passed out are not the bytes written and dropped, or none dropped")
    print(held + " (goal: under 20 ms)")
    sys.exit(0 if every and balanced and ms["held_max_ms"] < 20 else 1)
print(held + " (no output)")
sys.exit(0 if every else 1)
PY
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors; $seconds s a round"
round saturated
round no-output --no-output
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
if ((failed)); then
  echo "NOT met"
else
  echo "the program kept the loop's ticks with a saturated output, every record archived, every byte passed out written or counted dropped: met"
fi
exit "$failed"
