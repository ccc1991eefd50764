#!/usr/bin/env bash
# Installs what is missing, builds and opens Meterdeck on a virtual Orvane.
# Needs only bash and apt: a fresh Debian 12 has no make, so it is installed first.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
exec make demo
