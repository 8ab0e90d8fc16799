#!/usr/bin/env bash
# Builds the Debian package with CPack into WORK, has Debian's checkers judge it (lintian,
# desktop-file-validate, appstreamcli), and runs its programs from a dpkg -x copy: gatesmith-cli
# products gives the build tree's catalogue, and the desktop program started with an empty home
# folder creates its folders in ~/.local/share/gatesmith and nothing beside its executable.
# Nothing is installed into the machine. Exit 77 (skipped) when a checker is missing.
# usage: check_package.sh BUILD_DIR CPACK BUILD_TREE_CLI WORK
set -euo pipefail
build="$1" cpack="$2" build_cli="$3" work="$4"

missing=()
for tool in dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli file; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]})); then
  echo "skipped: ${missing[*]} missing (scripts/setup test installs them)"
  exit 77
fi
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/home"
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  fail "cpack could not build the package"
fi
version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")"
deb="$work/out/gatesmith_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || fail "no $deb; cpack wrote: $(ls "$work/out")"
echo "package: $(basename "$deb")"

# What it holds and what it needs.
listing="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for path in ./usr/bin/gatesmith ./usr/bin/gatesmith-cli ./usr/lib/gatesmith/standin-updater \
            ./usr/share/gatesmith/LANGUAGE/English.lng ./usr/share/gatesmith/LANGUAGE/DefaultFlag.bmp \
            ./usr/share/doc/gatesmith/copyright ./usr/share/doc/gatesmith/changelog.gz \
            ./usr/share/man/man1/gatesmith.1.gz ./usr/share/man/man1/gatesmith-cli.1.gz; do
  grep -qx -- "$path" <<<"$listing" || fail "the package lacks $path"
done
for pattern in '\./usr/share/applications/.*\.desktop' '\./usr/share/metainfo/.*\.metainfo\.xml' \
               '\./usr/share/icons/hicolor/scalable/apps/.*\.svg'; do
  grep -qxE -- "$pattern" <<<"$listing" || fail "the package has no file matching $pattern"
done
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for lib in libc6 libqt6widgets6 libpugixml1v5; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends does not name $lib"
done

# Debian's own checkers.
echo "== lintian"
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"
root="$work/root"
dpkg-deb -x "$deb" "$root"
echo "== desktop-file-validate"
desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop-file-validate rejects the desktop entry"
echo "== appstreamcli validate"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "appstreamcli rejects the metainfo"
for exe in "$root/usr/bin/gatesmith" "$root/usr/bin/gatesmith-cli" "$root/usr/lib/gatesmith/standin-updater"; do
  file -b "$exe" | grep -q ', stripped' || fail "$exe is not stripped: $(file -b "$exe")"
done

# The extracted programs, with an empty home folder and no XDG_DATA_HOME.
export HOME="$work/home"
unset XDG_DATA_HOME
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$root/usr/bin/gatesmith-cli" products >"$work/products.txt" || fail "the extracted gatesmith-cli products failed"
"$build_cli" products >"$work/products.build.txt"
[[ -s "$work/products.txt" ]] || fail "the extracted gatesmith-cli products printed nothing"
cmp -s "$work/products.txt" "$work/products.build.txt" || fail "the extracted catalogue differs from the build tree's"
echo "gatesmith-cli products: $(wc -l <"$work/products.txt") products"

before="$(ls -A "$root/usr/bin")"
data="$HOME/.local/share/gatesmith"
QT_QPA_PLATFORM=offscreen "$root/usr/bin/gatesmith" >"$work/gatesmith.log" 2>&1 &
pid=$!
for _ in $(seq 600); do
  [[ -f "$data/LANGUAGE/English.lng" ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
# Started well: still running once its folders are there.
kill -0 "$pid" 2>/dev/null || { cat "$work/gatesmith.log"; fail "the extracted desktop program ended at start"; }
kill "$pid"
wait "$pid" 2>/dev/null || true
for dir in MASTER PROJECTS LANGUAGE; do
  [[ -d "$data/$dir" ]] || fail "no $data/$dir after the first start"
done
cmp -s "$data/LANGUAGE/English.lng" "$root/usr/share/gatesmith/LANGUAGE/English.lng" ||
  fail "LANGUAGE/English.lng is not the packaged one"
[[ "$(stat -c %a "$data")" == 700 ]] || fail "$data is not private to the user: $(stat -c %a "$data")"
[[ "$(ls -A "$root/usr/bin")" == "$before" ]] || fail "files appeared beside the executable: $(ls -A "$root/usr/bin")"

# gatesmith-cli uses the same folder: a language added there is found without --exe-dir.
printf 'STR17 = Nuova Configurazione\n' >"$data/LANGUAGE/Italiano.lng"
text="$("$root/usr/bin/gatesmith-cli" text 17 --language Italiano)"
[[ "$text" == "Nuova Configurazione" ]] || fail "gatesmith-cli text read \"$text\", not the data folder's language file"
echo "package checks passed"
