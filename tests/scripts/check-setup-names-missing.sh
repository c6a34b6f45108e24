#!/usr/bin/env bash
# scripts/check-setup must name a package the build used when the setup list leaves it out, and must pass the list
# as it is. A check that passes whatever the list says would let a missing install step through to a fresh machine.
# Usage: check-setup-names-missing.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
copy=$(mktemp)
trap 'rm -f "$copy"' EXIT

# Qt Charts needs Qt OpenGL's configuration, and no other listed package brings it in.
grep -q ' libqt6opengl6-dev' "$src/scripts/setup" || { echo "FAIL: libqt6opengl6-dev is not in scripts/setup"; exit 1; }
sed 's/ libqt6opengl6-dev//' "$src/scripts/setup" > "$copy"
set +e
out=$(SETUP_SCRIPT="$copy" "$src/scripts/check-setup" "$build" 2>&1)
status=$?
set -e
echo "$out"
[ $status = 1 ] || { echo "FAIL: exit status $status, expected 1"; exit 1; }
grep -q '^check-setup: .* does not install these packages the build used: libqt6opengl6-dev$' <<<"$out" \
  || { echo "FAIL: libqt6opengl6-dev not named alone"; exit 1; }
echo "PASS"
