#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless (each test on an Xvfb server of
# its own); then runs the conversion core's, the engine's and the DVD library's tests once more
# under AddressSanitizer and UBSan, and the threaded parts (the runner, the scheduler, the conversion
# list, the main-thread helpers, the windows that worker threads report to, the preview's player,
# DVD titles read on several threads at once, and the engine's steps) under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
export SDL_AUDIODRIVER=dummy GDK_BACKEND=x11 NO_AT_BRIDGE=1
ctest --test-dir build --output-on-failure -j"$(nproc)"

# Runs the named tests in a build made with the given extra CMake options.
run_sanitized() {
  local build_dir=$1 options=$2
  shift 2
  local tests=("$@")
  # shellcheck disable=SC2086
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo $options -DFW_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build_dir" -j"$(nproc)" --target tezo "${tests[@]}"
  local regex
  regex="^($(IFS='|'; echo "${tests[*]}"))\$"
  ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" -R "$regex"
}

UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  run_sanitized build-asan -DFW_SANITIZE=ON \
    profile_options_test profile_files_test test_probe \
    runner_lines_test runner_process_test runner_engine_test \
    engine_option_mapper_test engine_conversion_test engine_profile_test engine_encoder_setup_test \
    engine_source_variety_test engine_bounded_queue_test engine_pipeline_test \
    dvd_library_test dvd_reader_test dvd_conversion_test

TSAN_OPTIONS="suppressions=$PWD/tests/support/tsan.supp halt_on_error=1 second_deadlock_stack=1" \
  run_sanitized build-tsan -DFW_TSAN=ON \
    runner_lines_test runner_process_test runner_engine_test converting_logic_test \
    converting_end_to_end_test converting_side_bar_test app_main_thread_test test_probe_queue \
    ui_mainwindow_panels_test ui_mainwindow_frame_test \
    player_playback_test preview_panel_test player_snapshot_test preview_mainwindow_test \
    dvd_reader_test dvd_preview_test \
    preview_trim_test ui_trim_command_test ui_trim_conversion_test \
    engine_option_mapper_test engine_conversion_test engine_profile_test engine_encoder_setup_test \
    engine_source_variety_test engine_bounded_queue_test engine_pipeline_test
