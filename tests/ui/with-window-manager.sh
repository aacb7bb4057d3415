#!/usr/bin/env bash
# Runs a command on an X display of its own, with a window manager that frames
# windows as a desktop does. Exits 77 (skipped) when Xvfb or openbox is missing.
set -uo pipefail
for tool in Xvfb openbox; do
  if ! command -v "$tool" >/dev/null; then
    echo "with-window-manager: $tool is not installed" >&2
    exit 77
  fi
done

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; }
trap cleanup EXIT

# A display number well above the ones people use by hand.
display=""
for n in $(seq 140 199); do
  [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 50); do
    [ -S "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$xpid" 2>/dev/null && [ -S "/tmp/.X11-unix/X$n" ]; then
    pids+=("$xpid")
    display=":$n"
    break
  fi
  kill "$xpid" 2>/dev/null
done
if [ -z "$display" ]; then
  echo "with-window-manager: no free display" >&2
  exit 1
fi

DISPLAY=$display openbox >/dev/null 2>&1 &
pids+=($!)
DISPLAY=$display QT_QPA_PLATFORM=xcb "$@"
