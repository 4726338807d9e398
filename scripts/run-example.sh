#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the main job on the
# bundled example: the shadow-mask blur of examples/object-mask.pgm (a soft-
# edged flower, 480 x 320) at a small and a large blur setting.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
out=build/example
mkdir -p "$out"
for setting in 12 40; do
  build/bin/maskblur "$setting" examples/object-mask.pgm "$out/object-mask-blur$setting.pgm"
done
echo "Blurred shadow masks (8-bit PGM) written to:"
for setting in 12 40; do
  echo "  $PWD/$out/object-mask-blur$setting.pgm   (blur setting $setting)"
done
