#!/usr/bin/env bash
# Installs what is missing, builds the program (only the program: ./test.sh
# builds the tests and tools), and starts Quarry Office.
source "$(dirname "$0")/scripts_common.sh"
qo_install "${QO_PACKAGES[@]}"
qo_build quarryoffice
exec "$QO_BUILD/quarryoffice" "$@"
