#!/bin/bash
# Makes the README's moving pictures of the themes, docs/theme0.gif to
# docs/theme2.gif: three seconds of each theme at ten frames a second,
# 240 x 180, drawn by the headless renderer (the same seed for every frame,
# so each frame is the same run a tenth of a second further on) and put
# together with ImageMagick.
#   tools/make-theme-gifs.sh [PATH/TO/glimmora3d]   (default build/linux/glimmora3d)
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PROG=${1:-$ROOT/build/linux/glimmora3d}
FRAMES=$(mktemp -d)
trap 'rm -rf "$FRAMES"' EXIT
for THEME in 0 1 2; do
  for I in $(seq 0 29); do
    TIME=$(printf '%d.%d' $((6 + I / 10)) $((I % 10)))
    "$PROG" --snapshot "$FRAMES/$THEME-$(printf %02d "$I").png" --theme "$THEME" --size 240x180 --seed 7 \
      --time "$TIME" >/dev/null
  done
  convert -delay 10 -loop 0 "$FRAMES/$THEME-"*.png -layers Optimize "$ROOT/docs/theme$THEME.gif"
  echo "wrote docs/theme$THEME.gif ($(stat -c %s "$ROOT/docs/theme$THEME.gif") bytes)"
done
