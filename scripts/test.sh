#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   BUILD_DIR     build folder (default build/test)
#   VOK_SANITIZE  e.g. "address,undefined" or "thread" for an instrumented build
#   CTEST_ARGS    extra arguments for ctest (e.g. "-R Robot")
#   VOK_BUILD_GUI OFF leaves out the Qt parts (as for ThreadSanitizer, which
#                 cannot see into the uninstrumented Qt libraries)
#   VOK_WERROR    ON makes a compiler warning in our code fail the build; on by
#                 default for the plain build, off for the instrumented ones
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build_dir=${BUILD_DIR:-build/test}
if [ -z "${VOK_SANITIZE:-}" ]; then werror=${VOK_WERROR:-ON}; else werror=${VOK_WERROR:-OFF}; fi
cmake -S . -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
    -DVOK_BUILD_TESTS=ON \
    -DVOK_SANITIZE="${VOK_SANITIZE:-}" \
    -DVOK_BUILD_GUI="${VOK_BUILD_GUI:-ON}" \
    -DVOK_WERROR="$werror"
cmake --build "$build_dir" -j"$(nproc)"

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# Under AddressSanitizer, leaks inside the system's libraries are not ours.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# shellcheck disable=SC2086
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" ${CTEST_ARGS:-}
