#!/usr/bin/env bash
# Records the bath as a replay script: self-play from start-up through the main menu and level
# select into the bath, cut where the dress-up scene is entered. Run it after changing the bath or
# the front screens:   scripts/record-bath-replay.sh [path/to/biscuit] [out]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/dev/host/biscuit}
out=${2:-activities/bath/bath.replay}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$bin" --headless --fast --autoplay --data-dir "$tmp/data" --record "$tmp/all.replay" \
  --trace "$tmp/trace.jsonl" >/dev/null
t=$(grep '"ev":"scene"' "$tmp/trace.jsonl" | grep '"action":"enter"' | grep '"name":"DressupView"' |
  head -n 1 | sed 's/.*"t":\([0-9.]*\).*/\1/')
[ -n "$t" ] || { echo "self-play never reached the dress-up scene" >&2; exit 1; }
{
  echo "# The bath played from start-up, as a child's finger would: the main menu's play button,"
  echo "# the first card in level select, the ten bath steps and the done button. Replay with:"
  echo "#   biscuit --headless --fast --replay $out --trace FILE"
  grep "^# window " "$tmp/all.replay"
  echo "# The dress-up scene is entered at $t s of game time. Made by scripts/record-bath-replay.sh."
  awk -v t="$t" '!/^#/ && $1 + 0 <= t' "$tmp/all.replay"
} >"$out"
echo "wrote $out (dress-up entered at $t s)"
