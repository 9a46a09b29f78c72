#!/usr/bin/env bash
# Fails when a new commit's subject is longer than 72 characters or not in
# the form "Area: what", e.g. "Page: buttons 24 px at the least". New means
# not reachable from $W16_COMMITS_BASE, by default the last commit of main
# made before this check existed; merges are left out (their subjects are
# git's). A checkout without that history (a shallow clone) checks HEAD's
# own commit only, and says so.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "check-commits.sh: SKIPPED, not a git checkout"
  exit 0
fi
base=${W16_COMMITS_BASE:-ba178127dd748d09c578caadf4d2fd59357a71ab}
if git cat-file -e "$base^{commit}" 2>/dev/null; then
  range=("$base..HEAD")
else
  echo "check-commits.sh: $base is not in this checkout; checking HEAD's commit only"
  range=(-1 HEAD)
fi

bad=0
while IFS= read -r line; do
  hash=${line%% *}
  subject=${line#* }
  problem=""
  if [ ${#subject} -gt 72 ]; then
    problem="longer than 72 characters (${#subject})"
  elif ! [[ $subject =~ ^[A-Za-z0-9][A-Za-z0-9\ ./_+\'-]{0,39}:\ [^\ ] ]]; then
    problem='not "Area: what"'
  fi
  if [ -n "$problem" ]; then
    echo "commit $hash: subject $problem: $subject" >&2
    bad=1
  fi
done < <(git log --no-merges --format='%h %s' "${range[@]}")
[ $bad = 0 ] || {
  echo 'A commit subject is at most 72 characters, "Area: what" (git commit --amend, or rebase -i).' >&2
  exit 1
}
