#!/usr/bin/env bash
# Reads the editor area through AT-SPI, as a screen reader does (atspi_caret.py), on an X
# server of its own (Xvfb) and a session bus of its own. Run by hand, not in CI:
#   bash tests/a11y/run-atspi-caret.sh [build/src/app/norvia] [transcript.txt]
# Needs Debian's python3-pyatspi, at-spi2-core, xvfb, xdotool and dbus-daemon.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
norvia="${1:-$here/../../build/src/app/norvia}"
transcript="${2:-}"
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" \
  /usr/bin/python3 "$here/atspi_caret.py" "$norvia" ${transcript:+"$transcript"}
