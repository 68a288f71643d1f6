#!/usr/bin/env bash
# The README's first command on a machine without g++-multilib: in a mount
# namespace of its own, where the 32-bit C library headers are hidden, the
# tree configures, builds every program, .COM files included, and the pager
# runs. Configure says once that a DOS program including a C++ library header
# needs the package. The mounts are private to the namespace, so the tests
# running beside this one see the machine as it is.
#   without_multilib.sh <source folder> <work folder> <jobs>
# Status 77 (skipped) without root or unshare.
set -euo pipefail
source_dir=$1 work=$2 jobs=$3

rm -rf "$work"
mkdir -p "$work/gnu"
if [ "$(id -u)" -ne 0 ] ||
   ! unshare --mount --propagation private mount --bind "$work/gnu" "$work/gnu" 2>/dev/null; then
  echo "skipped: hiding headers needs root and a mount namespace of its own (unshare --mount)"
  exit 77
fi

# The folder of the C library's <gnu/stubs.h>, which picks stubs-32.h in
# 32-bit and 16-bit code.
stubs=$(echo '#include <gnu/stubs.h>' | g++ -x c++ -M -E - | grep -o '[^ ]*/gnu/stubs\.h' | head -1)
gnu_dir=$(dirname "$stubs")

cp -a "$gnu_dir/." "$work/gnu/"
rm -f "$work"/gnu/*-32.h

unshare --mount --propagation private bash -euo pipefail -c '
  source_dir=$1 work=$2 jobs=$3 gnu_dir=$4
  mount --bind "$work/gnu" "$gnu_dir"
  if echo "#include <new>" | g++ -m16 -ffreestanding -x c++ -c -o /dev/null - 2>/dev/null; then
    echo "the 32-bit C library headers are still reachable"; exit 1
  fi
  cd "$source_dir"
  cmake -S . -B "$work/build" | tee "$work/configure.txt"
  cmake --build "$work/build" -j "$jobs"
  "$work/build/bin/rmkit-pager" --help
' bash "$source_dir" "$work" "$jobs" "$gnu_dir"

fail() { echo "$1"; exit 1; }
multilib_lines=$(grep -c "needs the 32-bit C library headers (Debian's g++-multilib)" "$work/configure.txt" || true)
[ "$multilib_lines" -eq 1 ] || fail "configure said $multilib_lines times that g++-multilib is needed, not once"
! grep -q "DOS programs are not built" "$work/configure.txt" || fail "configure gave up the DOS programs"
for program in PAGER SELFTEST RUNTIME; do
  [ -s "$work/build/dos/$program.COM" ] || fail "$program.COM was not built"
done
echo "built and ran without the 32-bit C library headers"
