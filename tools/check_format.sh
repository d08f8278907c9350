#!/usr/bin/env bash
# The C++ sources' format: .clang-format at the top of the tree says it (4 spaces, 120 columns,
# Google's rules otherwise); tables laid out by hand sit between "clang-format off" and "on".
#   tools/check_format.sh          lists the files clang-format would change; fails if there are any
#   tools/check_format.sh --fix    formats them in place
# Only files git tracks are read (the generated ones under build/ are not). Needs clang-format
# (tools/packages.txt); its version is Debian's, as the rules' output differs a little between
# versions.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check_format: clang-format is not installed" >&2; exit 2; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    # A second pass: clang-format settles some aligned tables only then.
    clang-format -i --style=file "${files[@]}"
    clang-format -i --style=file "${files[@]}"
    exit 0
fi
# A dry run names each place it would change as "file:line:column: warning: ...".
mapfile -t unformatted < <(clang-format --style=file --dry-run "${files[@]}" 2>&1 |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
for file in "${unformatted[@]}"; do echo "not formatted: $file"; done
echo "check_format: ${#unformatted[@]} of ${#files[@]} files not formatted"
[ "${#unformatted[@]}" -eq 0 ]
