#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the main job on the
# bundled example: umbrix apply casts the shadow of the flower selected by
# examples/scene-mask.png onto examples/scene.png, through both runs of the
# filter, and writes build/example/scene-shadow.png. Drive C: is a folder in
# build/example, so the example leaves nothing elsewhere.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
out=build/example
mkdir -p "$out"
build/bin/umbrix apply examples/scene.png --mask examples/scene-mask.png \
  --params "12, 10, 8, 70, 2" -o "$out/scene-shadow.png" --root "$out/drive_c"
echo "The image with its shadow: $PWD/$out/scene-shadow.png"
