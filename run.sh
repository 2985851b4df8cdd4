#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quarry Office.
source "$(dirname "$0")/scripts_common.sh"
qo_install "${QO_PACKAGES[@]}"
qo_build
exec "$QO_BUILD/quarryoffice" "$@"
