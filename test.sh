#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite; arguments go to ctest
# (for example ./test.sh -R tst_params). Needs only bash and apt: a fresh Debian 12 has
# no make, so it is installed first.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# Each argument is quoted for the shell that runs make's recipe.
exec make test CTEST_ARGS="${*@Q}"
