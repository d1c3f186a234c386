#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the repository's .clang-format.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "format check: every C++ file matches .clang-format"
