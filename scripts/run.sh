#!/usr/bin/env bash
# Installs what is needed, builds, and starts the main program hbqd. On the
# first start it makes its database (qdcompanion.mdb in the data folder).
# Without a display it runs on a virtual one (xvfb-run) and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are empty): starting hbqd on a virtual"
  echo "display with xvfb-run. Nothing will be seen; run this from a desktop session to use it."
  QT_QPA_PLATFORM=xcb exec xvfb-run -a build/bin/hbqd "$@"
fi
exec build/bin/hbqd "$@"
