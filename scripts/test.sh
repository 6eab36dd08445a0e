#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless (each test on an Xvfb server of
# its own), then runs the conversion core's and the engine's tests once more under
# AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
export SDL_AUDIODRIVER=dummy GDK_BACKEND=x11 NO_AT_BRIDGE=1
ctest --test-dir build --output-on-failure -j"$(nproc)"

sanitized_tests=(profile_options_test profile_files_test test_probe
                 runner_lines_test runner_process_test runner_engine_test
                 engine_option_mapper_test engine_conversion_test engine_profile_test)
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFW_SANITIZE=ON -DFW_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$(nproc)" --target tezo "${sanitized_tests[@]}"
regex="^($(IFS='|'; echo "${sanitized_tests[*]}"))\$"
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -R "$regex"
