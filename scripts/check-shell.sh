#!/usr/bin/env bash
# Fails when a shell script of ours has a fault shellcheck finds, at every
# severity: the scripts CI runs, the build and test scripts and the demo.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts=(test.sh demo.sh .ci/run scripts/*.sh web/*.sh)
shellcheck --external-sources "${scripts[@]}"
