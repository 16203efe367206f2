#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 60),
# FUZZ_JOBS (default 2) at a time. Inputs that crash, leak, run over a
# second or fail a check are kept in build-fuzz/artifacts/<target>/; the
# corpora grow in build-fuzz/corpus/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${FUZZ_JOBS:-2}
dir=${FUZZ_BUILD_DIR:-build-fuzz}
targets=(buffer parse scanner find tags encoding)

if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLET_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
fi
cmake --build "$dir" --target "${targets[@]/#/fuzz_}"
python3 fuzz/make_seeds.py "$dir/corpus"

run_target() {
  local t=$1
  mkdir -p "$dir/artifacts/$t"
  set +e
  QT_QPA_PLATFORM=offscreen "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=1 \
    -print_final_stats=1 -dict=fuzz/xml.dict -artifact_prefix="$dir/artifacts/$t/" \
    "$dir/corpus/$t" > "$dir/fuzz_$t.log" 2>&1
  echo $? > "$dir/fuzz_$t.rc"
}

for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "== fuzz_$t for ${seconds}s"
  rm -f "$dir/fuzz_$t.rc"
  run_target "$t" &
done
wait
failed=()
for t in "${targets[@]}"; do
  if [ "$(cat "$dir/fuzz_$t.rc" 2>/dev/null)" != 0 ]; then
    failed+=("$t")
    echo "== fuzz_$t failed:"
    tail -n 60 "$dir/fuzz_$t.log"
  fi
  echo "fuzz_$t: $(grep -E '^stat::(number_of_executed_units|average_exec_per_sec)' "$dir/fuzz_$t.log" | tr '\n' ' ')"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing failed: ${failed[*]} (inputs in $dir/artifacts/)"
  exit 1
fi
