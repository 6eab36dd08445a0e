#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless (each test on an Xvfb server of
# its own); then runs the conversion core's, the engine's and the DVD library's tests once more
# under AddressSanitizer and UBSan, and the threaded parts (the runner, the scheduler, the conversion
# list, the main-thread helpers, the windows that worker threads report to, the preview's player,
# DVD titles read on several threads at once, and the engine's steps) under ThreadSanitizer.
# Ends with the number of test cases each run skipped, and why.
#
# Waits in the tests have budgets that grow by FW_TEST_TIME_FACTOR (tests/support/Waiting.h): set
# it above 1 on a slow machine; the sanitizer runs multiply it further, as they run slower.
set -euo pipefail
cd "$(dirname "$0")/.."

summary=()
timings=()
# Runs a step of the run and notes how long it took (CI has a time limit: watch it grow).
timed() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  timings+=("$(printf '%-36s %3d min %02d s' "$name" $(((SECONDS - start) / 60)) $(((SECONDS - start) % 60)))")
}

print_summary() {
  if ((${#timings[@]})); then
    echo
    echo "==== Time taken ===="
    printf '%s\n' "${timings[@]}"
    printf '%-36s %3d min %02d s\n' "all" $((SECONDS / 60)) $((SECONDS % 60))
  fi
  if ((${#summary[@]})); then
    echo
    echo "==== Skipped test cases (GoogleTest's count), by run ===="
    printf '%s\n' "${summary[@]}"
  fi
}
trap print_summary EXIT

timed "installing what is missing" scripts/install-deps.sh
timed "building" scripts/build.sh build
export SDL_AUDIODRIVER=dummy GDK_BACKEND=x11 NO_AT_BRIDGE=1

machine_factor=${FW_TEST_TIME_FACTOR:-1}
# Many tests wait for real time (playback, engines reading in real time) and leave the processors
# idle meanwhile: two of them per processor keep a small machine busy. The sanitizer runs are
# busy enough with one each.
main_jobs=$(($(nproc) * 2))
sanitizer_jobs=$(nproc)

# Prints and records how many test cases of one run GoogleTest skipped, each with its reason,
# from the XML reports the test programs wrote into `results`.
count_skips() {
  local run=$1 results=$2 listed count
  listed=$(cat "$results"/*.xml 2>/dev/null | awk '
    function unescape(text) {
      gsub(/&#x0A;/, " ", text); gsub(/&apos;/, "\047", text); gsub(/&quot;/, "\"", text)
      gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&amp;/, "\\&", text)
      return text
    }
    /<testcase .*result="skipped"/ {
      name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name)
      class = $0; sub(/.* classname="/, "", class); sub(/".*/, "", class)
      pending = class "." name
    }
    /<skipped message="/ && pending != "" {
      # The message is "file:line", a line break, then the reason.
      reason = $0; sub(/.*<skipped message="/, "", reason); sub(/".*/, "", reason)
      sub(/^[^&]*&#x0A;/, "", reason)
      print "  " pending ": " unescape(reason)
      pending = ""
    }')
  # GoogleTest's own count: the sum of its test suites' "skipped" numbers.
  count=$(cat "$results"/*.xml 2>/dev/null |
    awk '/<testsuite / && match($0, / skipped="[0-9]+"/) { n += substr($0, RSTART + 10, RLENGTH - 11) } END { print n + 0 }')
  summary+=("$run: $count test cases skipped")
  [ -n "$listed" ] && summary+=("$listed")
  echo "== $run: $count test cases skipped"
  [ -n "$listed" ] && echo "$listed"
  return 0
}

# Runs ctest in `build_dir` with `jobs` tests at a time and the time factor `factor` times the
# machine's; further arguments go to ctest. The skips are counted whether the run passed or not.
run_ctest() {
  local run=$1 build_dir=$2 jobs=$3 factor=$4
  shift 4
  local results="$PWD/$build_dir/test-results"
  rm -rf "$results"
  mkdir -p "$results"
  local status=0
  FW_TEST_TIME_FACTOR=$(awk -v a="$machine_factor" -v b="$factor" 'BEGIN { print a * b }') \
  GTEST_OUTPUT="xml:$results/" \
    ctest --test-dir "$build_dir" --output-on-failure -j"$jobs" "$@" || status=$?
  count_skips "$run" "$results"
  return $status
}

timed "main suite" run_ctest "Main suite" build "$main_jobs" 1

# Runs the named tests in a build made with the given extra CMake options.
run_sanitized() {
  local run=$1 build_dir=$2 options=$3 factor=$4
  shift 4
  local tests=("$@")
  # shellcheck disable=SC2086
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo $options -DFW_BUILD_BENCH=OFF >/dev/null
  timed "building for $run" cmake --build "$build_dir" -j"$(nproc)" --target tezo "${tests[@]}"
  local regex
  regex="^($(IFS='|'; echo "${tests[*]}"))\$"
  timed "$run list" run_ctest "$run" "$build_dir" "$sanitizer_jobs" "$factor" -R "$regex"
}

UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  run_sanitized "AddressSanitizer" build-asan -DFW_SANITIZE=ON 3 \
    profile_options_test profile_files_test test_probe \
    runner_lines_test runner_process_test runner_engine_test \
    engine_option_mapper_test engine_conversion_test engine_profile_test engine_encoder_setup_test \
    engine_source_variety_test engine_bounded_queue_test engine_pipeline_test \
    engine_scaling_stage_test engine_sound_past_picture_test \
    dvd_library_test dvd_reader_test dvd_conversion_test

TSAN_OPTIONS="suppressions=$PWD/tests/support/tsan.supp halt_on_error=1 second_deadlock_stack=1" \
  run_sanitized "ThreadSanitizer" build-tsan -DFW_TSAN=ON 6 \
    runner_lines_test runner_process_test runner_engine_test converting_logic_test \
    converting_end_to_end_test converting_side_bar_test app_main_thread_test test_probe_queue \
    ui_mainwindow_panels_test ui_mainwindow_frame_test \
    player_playback_test preview_panel_test player_snapshot_test preview_mainwindow_test \
    dvd_reader_test dvd_preview_test \
    preview_trim_test ui_trim_command_test ui_trim_conversion_test \
    engine_option_mapper_test engine_conversion_test engine_profile_test engine_encoder_setup_test \
    engine_source_variety_test engine_bounded_queue_test engine_pipeline_test engine_scaling_stage_test
