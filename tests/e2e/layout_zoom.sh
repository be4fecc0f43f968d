# Ctrl with keys of the French and Dvorak layouts, as the Linux and the Windows programs both
# answer them: sourced by the X11 keys tests and the Wine one, which press the same keys on the
# same X server layout, so the two programs are held to one list. A key the layout gives a
# character the zoom knows ("+", "=", "-", "0") counts by it; any other key by where it sits on
# a US keyboard.
#
# layout_zoom_layouts: the layouts, by the arguments setxkbmap takes for each, one a line.
# layout_zoom_steps "ARGS": one line per key press under that layout, starting from zoom 1.0 (also
# for "us", the four zoom keys as a US keyboard has them, which only the X11 tests press, first):
#   KEYS EFFECT BY WHAT   xdotool keys (raw keycodes, so the layout decides what they mean); in,
#                         out, reset or none; char or place, what the key counts by; what it shows
# Keycodes: AE06 15, AE10 19, AE11 20, AE12 21 (the US "6", "0", "-" and "=" keys), AD11 34, AD12
# 35 (the US "[" and "]"), AC11 48 (the US "'"), AB10 61 (the US "/").
layout_zoom_layouts() { printf '%s\n' fr "us -variant dvorak"; }
layout_zoom_steps() {
    case $1 in
        us)
            cat <<'EOF'
ctrl+21 in char us: Ctrl and =
ctrl+shift+21 in char us: Ctrl and + (Shift and =)
ctrl+20 out char us: Ctrl and -
ctrl+19 reset char us: Ctrl and 0
EOF
            ;;
        fr)
            cat <<'EOF'
ctrl+21 in char fr: Ctrl and =
ctrl+shift+21 in char fr: Ctrl and + (Shift and =)
ctrl+20 out place fr: Ctrl and ) counts as the US - key it sits on
ctrl+15 out char fr: Ctrl and - (the US 6 key)
ctrl+21 in char fr: Ctrl and = again
ctrl+61 none place fr: Ctrl and ! (the US / key) does nothing
ctrl+19 reset place fr: Ctrl and à counts as the US 0 key it sits on
EOF
            ;;
        "us -variant dvorak")
            cat <<'EOF'
ctrl+21 in place dvorak: Ctrl and ] counts as the US = key it sits on
ctrl+35 in char dvorak: Ctrl and = (the US ] key)
ctrl+shift+35 in char dvorak: Ctrl and + (Shift and =)
ctrl+20 out place dvorak: Ctrl and [ counts as the US - key it sits on
ctrl+48 out char dvorak: Ctrl and - (the US ' key)
ctrl+34 none place dvorak: Ctrl and / (the US [ key) does nothing
ctrl+19 reset char dvorak: Ctrl and 0
EOF
            ;;
    esac
}

# layout_zoom_after ZOOM EFFECT: the zoom one step of EFFECT leaves (tenths, 0.2 to 5.0).
layout_zoom_after() {
    awk -v z="$1" -v e="$2" 'BEGIN {
        if (e == "in") z += 0.1; else if (e == "out") z -= 0.1; else if (e == "reset") z = 1
        if (z < 0.2) z = 0.2; if (z > 5) z = 5
        printf "%.1f\n", z }'
}
