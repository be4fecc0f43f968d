#!/bin/bash
# Bytes a frame against the GLX path, for the same frames, where the program cannot have GLX: on a
# server that has it, with LIBGL_ALWAYS_INDIRECT=1 (GLX then hands out only indirect contexts,
# which the program refuses, and EGL serves), over the local socket (shared memory) and over TCP
# (pixels in requests); and as an untrusted client over TCP, which sees neither GLX nor shared
# memory. Each EGL figure is within 1.5 times GLX's, and the picture is exact. Run with
# session.sh --remote, whose display listens on TCP.
. "$(dirname "$0")/lib.sh"
. "$e2e_linux/frames.sh"
. "$(dirname "$0")/remote_link.sh"

setxkbmap us

# present_bytes WHAT [VAR=value...]: starts the program with those settings, checks its picture
# and prints the bytes it writes a frame over 2 s of spinning; sets bytes.
present_bytes() {
    local what=$1 s frames
    shift
    app_env=("$@")
    start_app_logging_frames
    sleep 0.5
    read -r bytes frames < <(bytes_per_frame 2)
    s=$(wait_for_view 800x600 27,27,27)
    echo "$what: $bytes bytes a frame over $frames frames; screen: $s"
    check "$what: exact panel and arc, nothing stray" \
        [ "$(echo "$s" | field panel) $(echo "$s" | field arc) $(echo "$s" | field stray)" = \
        "27,27,27 255,255,255 0" ]
    check "$what: frames keep coming ($frames in 2 s)" [ "$frames" -ge 20 ]
    if [ "${what#GLX}" != "$what" ]; then
        check "$what: GLX serves" bash -c "! grep -q libEGL_mesa /proc/$app_pid/maps"
    else
        check "$what: EGL serves" uses_egl
    fi
    close_app_expecting_success
    app_env=()
}

# within_half_again WHAT EGL GLX
within_half_again() {
    check "$1: EGL $2 bytes a frame, GLX $3: within 1.5 times" [ $((2 * $2)) -le $((3 * $3)) ]
}

present_bytes "GLX, local socket"
glx_local=$bytes
present_bytes "EGL, local socket" LIBGL_ALWAYS_INDIRECT=1
within_half_again "local socket, shared memory" "$bytes" "$glx_local"

tcp=$VELOMIRE_REMOTE_DISPLAY
present_bytes "GLX, TCP" DISPLAY="$tcp"
glx_tcp=$bytes
present_bytes "EGL, TCP" DISPLAY="$tcp" LIBGL_ALWAYS_INDIRECT=1
within_half_again "TCP" "$bytes" "$glx_tcp"

present_bytes "EGL, untrusted over TCP" DISPLAY="$tcp" XAUTHORITY="$VELOMIRE_REMOTE_XAUTHORITY"
within_half_again "untrusted over TCP" "$bytes" "$glx_tcp"
finish
