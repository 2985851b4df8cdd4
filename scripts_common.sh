# Shared by run.sh and test.sh: install what is missing, then build.
set -euo pipefail
QO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
QO_BUILD="${QO_BUILD:-$QO_ROOT/build}"

QO_PACKAGES=(g++ cmake ninja-build pkg-config ccache
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql qt6-serialport-dev
  libxlsxwriter-dev liborcus-dev libqrencode-dev libzint-dev libarchive-dev libsodium-dev
  fonts-liberation2)
QO_TEST_PACKAGES=(socat postgresql xvfb xauth poppler-utils zbar-tools)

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

qo_build() {
  local gen=()
  command -v ninja >/dev/null && gen=(-G Ninja)
  if [ ! -f "$QO_BUILD/CMakeCache.txt" ]; then
    cmake -S "$QO_ROOT" -B "$QO_BUILD" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build "$QO_BUILD" -j"$(nproc)"
}
