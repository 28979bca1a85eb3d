# Sourced by ./test: starts the virtual display (with a light window manager,
# which maximizing needs) and a sound server with a null sink whose monitor
# the sound tests record, and stops them again.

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

stop_test_services() {
  local pid
  for pid in "${_draw_service_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
}
