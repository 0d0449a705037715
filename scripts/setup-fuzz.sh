#!/usr/bin/env bash
# Installs what scripts/fuzz.sh needs beyond the normal set-up: clang with
# its libFuzzer and sanitizer runtimes. CI does not need it.
set -euo pipefail

bash "$(dirname "$0")/setup.sh" clang
