#!/usr/bin/env bash
# Fails when the program's includes break its layers:
# - a widget header included by program code outside platform/ (platform/ is the only door to the
#   toolkit's widgets);
# - a file reaching, through any chain of includes, a file above its layer: platform/model/ sees
#   only itself, platform/ itself and platform/model/, a model file (platform/model/,
#   <folder>/model/) only the model/ folders, and neither of the model layers a widget header;
# - a file included by a path relative to the including file.
# The program is what the build compiles (scripts/include-graph.sh: each file the build compiles
# into the program, with its compile command, and each header of its targets or reached by its
# files, listed or not), and a file's layer is its folder's and, for a file of a target, its
# library's (the one whose link takes its object): both must allow what it reaches. The first two
# read what the compiler's dependency list names, so no spelling of an include, forced include or
# condition hides where it lands; the widget headers' spellings are searched too, as the compiler
# does not open again a header that the file already reached through platform/. Tests and
# benchmarks are no target of the program and are not checked.
#   scripts/check-layers.sh [<build folder>]   (without one, a configure into a temporary folder)
#   scripts/check-layers.sh --from <folder>    (the graph scripts/include-graph.sh --keep kept there)
set -euo pipefail
# A build folder named from where the command runs.
args=()
for a in "$@"; do if [ -d "$a" ]; then a=$(cd "$a" && pwd -P); fi; args+=("$a"); done
set -- ${args[@]+"${args[@]}"}
cd "$(dirname "$0")/.."

widgets_dir=$(find /usr/include /usr/local/include -maxdepth 4 -type d -name QtWidgets 2>/dev/null | head -n 1)
if [ -z "$widgets_dir" ]; then
  echo "check-layers: QtWidgets headers not found" >&2
  exit 1
fi
# Every header the widgets module offers: the class headers (QLineEdit) and the lower-case ones.
names=$( (cd "$widgets_dir" && ls) | grep -v '^qtwidgets' | sed 's/\./\\./g' | paste -sd '|')
pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](QtWidgets/)?(${names}|QtWidgets)[>\"]"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
scripts/include-graph.sh --out "$tmp" "$@" > "$tmp/graph"
failed=0

# Each name's layers, "<name> <layer>": its folder's and its target's.
layers_awk='
  function pathLayer(p) {
    if (p ~ /^platform\/model\//) return "platform-model"
    if (p ~ /^platform\//) return "platform"
    if (p ~ /^[^\/]+\/model\//) return "model"
    return "ui"
  }
  function targetLayer(t) {
    if (t == "vede_platform_model") return "platform-model"
    if (t == "vede_platform" || t == "vede_web") return "platform"
    if (t == "vede_model") return "model"
    return "ui"
  }'
awk -F'\t' "$layers_awk"'
  FILENAME == ARGV[1] { print $1 "\t" pathLayer($1); print $1 "\t" targetLayer($2); next }
  { print $1 "\t" pathLayer($1); if ($2 != "-") print $2 "\t" pathLayer($2)
    if ($3 !~ /^</) print $3 "\t" pathLayer($3) }' "$tmp/files" "$tmp/graph" | sort -u > "$tmp/layers"

# Widget headers: included only by a file whose every layer is platform/.
spelled=$(awk -F'\t' 'FILENAME == ARGV[1] { path[$1] = $3; next }
                      $2 != "platform" && !seen[$1]++ && $1 !~ /^@build\// { print (($1 in path) ? path[$1] : $1) }' \
            "$tmp/files" "$tmp/layers" | tr '\n' '\0' |
          xargs -0 -r grep -nE "$pattern" /dev/null | sed "s|^$(pwd -P)/||" || true)
opened=$(awk -F'\t' 'FILENAME == ARGV[1] { if ($2 != "platform") outside[$1] = 1; next }
  $3 ~ /^<QtWidgets\// { by = ($2 == "-") ? $1 : $2; if (by in outside) print by " includes " $3 }' \
  "$tmp/layers" "$tmp/graph" | sort -u)
if found=$(printf '%s\n%s\n' "$spelled" "$opened" | grep .); then
  echo "check-layers: widget headers outside platform/:" >&2
  echo "$found" >&2
  failed=1
fi

# What each layer may reach: platform/model/ itself; platform/ itself and platform/model/; the
# model layer the model/ folders; the windows' layer all.
if found=$(awk -F'\t' "$layers_awk"'
    BEGIN { may["platform-model", "platform-model"] = 1; may["platform", "platform"] = 1
            may["platform", "platform-model"] = 1; may["model", "model"] = 1
            may["model", "platform-model"] = 1 }
    FILENAME == ARGV[1] { layers[$1] = layers[$1] " " $2; next }
    { n = split(layers[$1], l, " ")
      for (i = 1; i <= n; i++) {
        if (l[i] == "ui") continue
        if ($3 ~ /^</ ? (l[i] == "platform") : ((l[i], pathLayer($3)) in may)) continue
        print $1 " (" l[i] ") reaches " $3 ($2 == "-" ? " (not on its include path)" : $2 == $1 ? "" : " (included by " $2 ")")
        break
      } }' "$tmp/layers" "$tmp/graph" | sort -u | grep .); then
  echo "check-layers: files reaching above their layer:" >&2
  echo "$found" >&2
  failed=1
fi

# An include spelled with "../" or "./" is read from the including file's own folder, past the
# layer's include path. Every include names a file from the tree's root instead.
if found=$(awk -F'\t' 'FILENAME == ARGV[1] { path[$1] = $3; next }
                       !seen[$1]++ && $1 !~ /^@build\// { print (($1 in path) ? path[$1] : $1) }' \
             "$tmp/files" "$tmp/layers" | tr '\n' '\0' |
           xargs -0 -r grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\.\.?/' /dev/null |
           sed "s|^$(pwd -P)/||" | grep .); then
  echo "check-layers: includes relative to the including file:" >&2
  echo "$found" >&2
  failed=1
fi
exit $failed
