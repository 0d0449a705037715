#!/bin/sh
# Runs a command inside a private D-Bus session with a fresh, unlocked GNOME
# keyring, so tests can use a real secret store. Everything it makes lives in
# a temporary folder that is removed afterwards.
set -eu
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data"
mkdir -p "$HOME" "$XDG_DATA_HOME"
dbus-run-session -- sh -c 'printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null && "$@"' sh "$@"
