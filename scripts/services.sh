# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

# Sourced by ./test: starts the virtual display (with a light window manager,
# which maximizing needs), a sound server with a null sink whose monitor the
# sound tests record and, when asked, a private accessibility bus; and stops
# them again.

_draw_service_pids=()

start_test_services() {
  local dir="$1"
  rm -rf "$dir"
  mkdir -p "$dir/runtime"
  chmod 700 "$dir/runtime"

  local display
  for display in $(seq 91 140); do
    if [ ! -e "/tmp/.X11-unix/X$display" ] && [ ! -e "/tmp/.X$display-lock" ]; then
      break
    fi
  done
  Xvfb ":$display" -screen 0 1920x1080x24 -dpi 96 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
  _draw_service_pids+=($!)
  export DISPLAY=":$display"
  local i
  for i in $(seq 1 100); do
    if xdpyinfo >/dev/null 2>&1; then break; fi
    sleep 0.1
  done
  openbox --sm-disable >"$dir/openbox.log" 2>&1 &
  _draw_service_pids+=($!)

  export XDG_RUNTIME_DIR="$dir/runtime"
  export DRAW_TEST_SINK=draw_rec
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=false \
    -L "module-native-protocol-unix" -L "module-null-sink sink_name=$DRAW_TEST_SINK" \
    -L "module-always-sink" >"$dir/pulseaudio.log" 2>&1 &
  _draw_service_pids+=($!)
  for i in $(seq 1 100); do
    if pactl info >/dev/null 2>&1; then break; fi
    sleep 0.1
  done
  pactl set-default-sink "$DRAW_TEST_SINK" >/dev/null 2>&1 || true
  # An idle null sink hands its monitor out in large blocks; a steady
  # low-latency stream of silence keeps the monitor prompt.
  pacat -p -d "$DRAW_TEST_SINK" --latency-msec=10 </dev/zero >/dev/null 2>&1 &
  _draw_service_pids+=($!)
  echo "test services: DISPLAY=$DISPLAY, sound server in $XDG_RUNTIME_DIR"
}

# A session bus of the suite's own with the accessibility bus beside it, as a
# desktop with a screen reader has them. Only the tests that read the programs
# as a screen reader does use it: they find its address in
# DRAW_ACCESSIBILITY_BUS and hand it to themselves and to the programs they
# start, so that no other test talks to a bus it did not ask for.
start_accessibility_bus() {
  local dir="$1"
  local launcher=/usr/libexec/at-spi-bus-launcher
  if ! command -v dbus-daemon >/dev/null 2>&1 || [ ! -x "$launcher" ]; then
    echo "test services: no accessibility bus (dbus-daemon or $launcher missing)"
    return 0
  fi
  local address="unix:path=$dir/session-bus"
  dbus-daemon --session --nofork --nopidfile --address="$address" \
    >"$dir/session-bus.log" 2>&1 &
  _draw_service_pids+=($!)
  local i
  for i in $(seq 1 100); do
    if [ -S "$dir/session-bus" ]; then break; fi
    sleep 0.05
  done
  DBUS_SESSION_BUS_ADDRESS="$address" "$launcher" --launch-immediately \
    >"$dir/at-spi-bus.log" 2>&1 &
  _draw_service_pids+=($!)
  for i in $(seq 1 100); do
    if DBUS_SESSION_BUS_ADDRESS="$address" dbus-send --session --print-reply \
      --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; then
      export DRAW_ACCESSIBILITY_BUS="$address"
      echo "test services: accessibility bus beside the session bus $address"
      return 0
    fi
    sleep 0.05
  done
  echo "test services: the accessibility bus did not come up (see $dir/at-spi-bus.log)"
}

stop_test_services() {
  # Last started first: the accessibility bus goes before the session bus it
  # stands on, the window manager before its display.
  local i
  for ((i = ${#_draw_service_pids[@]} - 1; i >= 0; i--)); do
    kill "${_draw_service_pids[i]}" 2>/dev/null || true
  done
  wait 2>/dev/null || true
}
