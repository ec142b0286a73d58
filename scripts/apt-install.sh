#!/usr/bin/env bash
# Installs the Debian packages named on the command line (nothing to do when none are named),
# as root or through sudo. The project's scripts work out what is missing and call this.
#   scripts/apt-install.sh xvfb xdotool
set -euo pipefail
[ $# -eq 0 ] && exit 0
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then sudo="sudo"; else echo "apt-install: need root or sudo to install $*" >&2; exit 1; fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "$@"
