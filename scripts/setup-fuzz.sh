#!/usr/bin/env bash
# Installs what scripts/fuzz.sh needs beyond the normal set-up: clang with
# its libFuzzer and sanitizer runtimes. CI does not need it.
set -euo pipefail

bash "$(dirname "$0")/setup.sh"

packages=(clang)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
