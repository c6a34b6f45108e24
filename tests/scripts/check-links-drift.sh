#!/usr/bin/env bash
# scripts/check-links must name each drift between what a target includes and what it links (the target, the folder
# and the file) and pass a tree where they agree. A check that passes whatever the link lists say would let a
# dependency nobody declared, or one nobody uses, back into the build.
# Usage: check-links-drift.sh SOURCE_DIR BUILD_DIR [PYTHON3]
set -euo pipefail
src=$1
build=$2
python=${3:-python3}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0

# A small tree: b includes a; c stands alone; m is a module whose header the program includes; p is a program.
mkdir -p "$tree"/src/{a,b,c,m} "$tree"/tests/p
echo 'int a();' > "$tree/src/a/A.h"
echo '#include "a/A.h"' > "$tree/src/a/A.cpp"
printf '#include "a/A.h"\n#include "B.h"\n' > "$tree/src/b/B.cpp"
echo 'int b();' > "$tree/src/b/B.h"
echo 'int c() { return 0; }' > "$tree/src/c/C.cpp"
echo 'int m();' > "$tree/src/m/M.h"
printf '#include "a/A.h"\n#include "m/M.h"\n' > "$tree/src/m/M.cpp"
printf '#include "b/B.h"\n#include "a/A.h"\n#include "m/M.h"\n#include "Local.h"\n' > "$tree/tests/p/P.cpp"
echo '' > "$tree/tests/p/Local.h"

# expect NAME STATUS EXPECTED_OUTPUT MANIFEST_LINES: runs the check over the tree and compares status and output.
expect() {
  local name=$1 status=$2 expected=$3 manifest=$4 out got
  printf '%s\n' "$manifest" > "$tree/link-check.txt"
  set +e
  out=$(cd "$tree" && "$python" "$src/scripts/check-links" link-check.txt . 2>/dev/null)
  got=$?
  set -e
  if [ "$got" != "$status" ] || [ "$out" != "$expected" ]; then
    echo "FAIL $name: status $got (expected $status), output:"
    echo "$out"
    echo "expected:"
    echo "$expected"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

lib_a="library a exact CMakeLists.txt |$tree/src/a|orvane_flags;Qt6::Core"
lib_c="library c exact CMakeLists.txt |$tree/src/c|orvane_flags"
mod_m="module m headers CMakeLists.txt |$tree/src/m|orvane_flags"
prog_p="program p reach tests/CMakeLists.txt |tests/p/P.cpp;tests/p/Local.h|b"

expect "links agree with includes" 0 "" \
  "$lib_a
library b exact CMakeLists.txt |$tree/src/b|orvane_flags;a
$lib_c
$mod_m
$prog_p"

expect "a link nothing includes" 1 "b: links c but includes nothing of src/c (CMakeLists.txt)" \
  "$lib_a
library b exact CMakeLists.txt |$tree/src/b|orvane_flags;a;c
$lib_c
$mod_m
$prog_p"

expect "an include nothing links" 1 \
  'b: includes src/a (a) without linking it: src/b/B.cpp includes "a/A.h"
p: includes src/a (a) without linking it: tests/p/P.cpp includes "a/A.h"' \
  "$lib_a
library b exact CMakeLists.txt |$tree/src/b|orvane_flags
$lib_c
$mod_m
$prog_p"

expect "a private link counts as a link" 0 "" \
  "$lib_a
library b exact CMakeLists.txt |$tree/src/b|\$<LINK_ONLY:a>
$lib_c
$mod_m
$prog_p"

expect "a module that links a library" 1 \
  "m: links a (src/a) but a module takes only headers of ours (CMakeLists.txt)" \
  "$lib_a
library b exact CMakeLists.txt |$tree/src/b|a
$lib_c
module m headers CMakeLists.txt |$tree/src/m|orvane_flags;a
$prog_p"

# The real tree as configured passes, and one injected link is named alone.
real=$(cd "$src" && "$python" scripts/check-links "$build/link-check.txt" . 2>&1) \
  || { echo "FAIL the configured tree: $real"; failures=$((failures + 1)); }
sed -E 's/^(library purchasing .*)$/\1;controls_design/' "$build/link-check.txt" > "$tree/injected.txt"
set +e
out=$(cd "$src" && "$python" scripts/check-links "$tree/injected.txt" . 2>/dev/null)
got=$?
set -e
if [ "$got" != 1 ] || [ "$out" != "purchasing: links controls_design but includes nothing of src/controls/design (CMakeLists.txt)" ]; then
  echo "FAIL injected link: status $got, output: $out"
  failures=$((failures + 1))
else
  echo "ok   injected link into the configured tree"
fi

[ "$failures" = 0 ] && echo PASS || { echo "$failures failure(s)"; exit 1; }
