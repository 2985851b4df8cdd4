# Shared by run.sh and test.sh: install what is missing, then build.
set -euo pipefail
QO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# QO_SANITIZE=1 (or ./test.sh --sanitize): every target built with
# AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of its own.
QO_SANITIZE="${QO_SANITIZE:-0}"
if [ "$QO_SANITIZE" = 1 ]; then
  QO_BUILD="${QO_BUILD:-$QO_ROOT/build-san}"
else
  QO_BUILD="${QO_BUILD:-$QO_ROOT/build}"
fi

QO_PACKAGES=(g++ cmake ninja-build pkg-config ccache lld
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql qt6-serialport-dev
  libxlsxwriter-dev liborcus-dev libqrencode-dev libzint-dev libarchive-dev libsodium-dev libsqlite3-dev libpq-dev
  libx11-dev libxdo-dev fonts-liberation2)
QO_TEST_PACKAGES=(socat postgresql unzip xvfb xauth xdotool poppler-utils zbar-tools python3-openpyxl libreoffice-calc-nogui)

qo_install() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
}

# qo_configure: configures the build folder once.
qo_configure() {
  local gen=()
  command -v ninja >/dev/null && gen=(-G Ninja)
  if [ ! -f "$QO_BUILD/CMakeCache.txt" ]; then
    local sanitize=()
    [ "$QO_SANITIZE" = 1 ] && sanitize=(-DQO_SANITIZE=ON)
    cmake -S "$QO_ROOT" -B "$QO_BUILD" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${sanitize[@]}"
  fi
}

# qo_build [target...]: configures once, then builds the targets named (all
# when none is named).
qo_build() {
  qo_configure
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$QO_BUILD" -j"${QO_JOBS:-$(nproc)}" "${targets[@]}"
}

# Wall and CPU time (user + system of the finished commands) per phase:
# qo_phase NAME starts a phase and ends the one before; qo_phase_report prints them.
QO_PHASE_LINES=()
QO_PHASE_NAME=""
qo_cpu_seconds() {
  # user and system time of the script's finished children, in clock ticks
  awk -v hz="$(getconf CLK_TCK)" '{ printf "%.1f", ($16 + $17) / hz }' "/proc/$$/stat"
}
qo_clock() { printf '%d:%02d' $(( ${1%.*} / 60 )) $(( ${1%.*} % 60 )); }
qo_phase() {
  local now cpu
  now=$(date +%s.%N)
  cpu=$(qo_cpu_seconds)
  if [ -n "$QO_PHASE_NAME" ]; then
    local wall used
    wall=$(awk -v a="$QO_PHASE_T0" -v b="$now" 'BEGIN { printf "%.1f", b - a }')
    used=$(awk -v a="$QO_PHASE_C0" -v b="$cpu" 'BEGIN { printf "%.1f", b - a }')
    QO_PHASE_LINES+=("$(printf '  %-9s %6s wall  %6s CPU (user+sys)' "$QO_PHASE_NAME" "$(qo_clock "$wall")" "$(qo_clock "$used")")")
  fi
  QO_PHASE_NAME="${1:-}"
  QO_PHASE_T0=$now
  QO_PHASE_C0=$cpu
}
qo_phase_report() {
  qo_phase ""
  [ ${#QO_PHASE_LINES[@]} -eq 0 ] && return 0
  echo "Time per phase ($(nproc) cores):"
  printf '%s\n' "${QO_PHASE_LINES[@]}"
}
