#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL cluster and
# runs every test through CTest. A red test fails the script. At the end it
# prints the wall and CPU time of each phase (install, configure, layers,
# build, tests).
# ./test.sh --sanitize [CTEST ARGS] (or QO_SANITIZE=1 ./test.sh) builds and
# runs the suite under AddressSanitizer and UndefinedBehaviorSanitizer in
# build-san/; a sanitizer's report fails the test that caused it.
if [ "${1:-}" = --sanitize ]; then
  export QO_SANITIZE=1
  shift
fi
source "$(dirname "$0")/scripts_common.sh"
trap qo_phase_report EXIT
qo_phase install
qo_install "${QO_PACKAGES[@]}" "${QO_TEST_PACKAGES[@]}"
qo_phase configure
qo_configure
QO_BUILD_LOG="$QO_BUILD/build-output.log"
# The layer check before the libraries: include_graph builds from QtCore
# alone, so a wrong include or link fails the run in seconds.
qo_phase layers
qo_build include_graph 2>&1 | tee "$QO_BUILD_LOG"
(cd "$QO_BUILD" && ctest --output-on-failure -R '^tools\.include_graph$')
qo_phase build
# The build prints no compiler warning: one that does fails the run (the
# warnings stay warnings in the build itself, so a site's build with another
# compiler still goes through; QO_ALLOW_WARNINGS=1 lets the tests run after
# them). The objects whose compile warned are removed, so that the next run
# compiles them again and shows the same warnings.
qo_build 2>&1 | tee -a "$QO_BUILD_LOG"
if grep -q ': warning:' "$QO_BUILD_LOG"; then
  awk '/^\[[0-9]+\/[0-9]+\] /{ obj = "" } /^\[[0-9]+\/[0-9]+\] Building CXX object /{ obj = $5 }
       /: warning:/ && obj != "" { print obj }' "$QO_BUILD_LOG" | sort -u | while read -r obj; do
    rm -f "$QO_BUILD/$obj"
  done
  echo "The build printed $(grep -c ': warning:' "$QO_BUILD_LOG") compiler warning(s), shown above." >&2
  [ "${QO_ALLOW_WARNINGS:-0}" = 1 ] || exit 1
fi
qo_phase tests

PG_BIN="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
PG_DIR="$(mktemp -d /tmp/qo-pg.XXXXXX)"
PG_PORT="${QO_PG_PORT:-55432}"
while (exec 3<>/dev/tcp/127.0.0.1/$PG_PORT) 2>/dev/null; do PG_PORT=$((PG_PORT+1)); done

# PostgreSQL refuses to run as root: run the cluster as the postgres user then,
# from the cluster's folder (the checkout may lie in a folder closed to it).
as_pg() {
  if [ "$(id -u)" -eq 0 ]; then (cd "$PG_DIR" && runuser -u postgres -- "$@"); else "$@"; fi
}
if [ "$(id -u)" -eq 0 ]; then chown postgres "$PG_DIR"; fi

stop_pg() {
  as_pg "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PG_DIR"
}
trap 'stop_pg; qo_phase_report' EXIT

as_pg "$PG_BIN/initdb" -D "$PG_DIR/data" -U qotest --auth=trust -E UTF8 >/dev/null
as_pg "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/log" -w \
  -o "-p $PG_PORT -k $PG_DIR -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null

export QO_PG_HOST=127.0.0.1 QO_PG_PORT=$PG_PORT QO_PG_USER=qotest
export QT_QPA_PLATFORM=offscreen
if [ "$QO_SANITIZE" = 1 ]; then
  # The first report ends the program with an error; leaks are not looked for
  # (the libraries below the program keep their caches to the end). Options
  # already in the environment come last and win.
  export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
  # a slower test function is not a hung one
  export QTEST_FUNCTION_TIMEOUT="${QTEST_FUNCTION_TIMEOUT:-1800000}"
fi
cd "$QO_BUILD"
ctest --output-on-failure -j"${QO_JOBS:-$(nproc)}" "$@"
