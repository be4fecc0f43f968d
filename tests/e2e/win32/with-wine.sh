#!/bin/bash
# with-wine.sh CMD [ARGS...]: runs CMD on a fresh virtual display with openbox and the project's
# Wine prefix (see scripts/lib/wine_env.sh), then stops everything it started. CMD's exit status is returned.
#   tests/e2e/win32/with-wine.sh ctest --preset mingw-minsizerel -L e2e-win32
set -u
if [ $# -eq 0 ]; then
    echo "usage: $0 CMD [ARGS...]" >&2
    exit 2
fi
. "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/wine_env.sh"
trap velomire_env_down EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
velomire_env_up || exit 1
"$@"
