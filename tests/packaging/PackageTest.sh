#!/usr/bin/env bash
# Builds the Debian package from a built tree with cpack, as scripts/package does from its own
# Release build, and checks what it holds: exactly the programs and the files a desktop looks
# for, icons of the sizes their folders name, a valid AppStream entry and desktop entry, and
# control fields with the libraries the programs are linked with.
# Usage: PackageTest.sh BUILD-DIR SOURCE-DIR
set -uo pipefail
build=$1
source_dir=$2
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
for tool in cpack dpkg-deb dpkg-shlibdeps file; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is needed to build the package"
        exit 77
    fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if ! cpack --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"
    echo "FAIL: cpack could not build the package" >&2
    exit 1
fi
debs=("$scratch"/corvalen_*_"$(dpkg --print-architecture)".deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no corvalen_*_$(dpkg --print-architecture).deb was made" >&2; exit 1; }
deb=${debs[0]}

expected=(
    /usr/bin/corvalen
    /usr/bin/corvalen-cli
    /usr/share/applications/corvalen.desktop
    /usr/share/bash-completion/completions/corvalen-cli
    /usr/share/corvalen/TermOfUse.txt
    /usr/share/corvalen/VersionHistory.txt
    /usr/share/corvalen/translations/corvalen_de.qm
    /usr/share/doc/corvalen/changelog.gz
    /usr/share/doc/corvalen/copyright
    /usr/share/fish/vendor_completions.d/corvalen-cli.fish
    /usr/share/icons/hicolor/scalable/apps/corvalen.svg
    /usr/share/man/man1/corvalen-cli.1.gz
    /usr/share/man/man1/corvalen.1.gz
    /usr/share/metainfo/com.meltharon.corvalen.metainfo.xml
    /usr/share/mime/packages/corvalen.xml
    /usr/share/zsh/vendor-completions/_corvalen-cli
)
for size in 16 22 24 32 48 64 128 256 512; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/corvalen.png")
done
actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./|/|' | sort)
missing=$(comm -23 <(printf '%s\n' "${expected[@]}" | sort) <(echo "$actual"))
extra=$(comm -13 <(printf '%s\n' "${expected[@]}" | sort) <(echo "$actual"))
[ -z "$missing" ] || fail "the package lacks: $(echo $missing)"
[ -z "$extra" ] || fail "the package holds more: $(echo $extra)"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for size in 16 22 24 32 48 64 128 256 512; do
    file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/corvalen.png" |
        grep -q "PNG image data, $size x $size," || fail "the ${size}x${size} icon is not $size pixels square"
done
for program in corvalen corvalen-cli; do
    file -b "$root/usr/bin/$program" | grep -q "ELF.*, stripped" || fail "$program is not a stripped program"
done
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$root/usr/share/metainfo/com.meltharon.corvalen.metainfo.xml" ||
        fail "the AppStream entry is not valid"
fi
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/corvalen.desktop" ||
        fail "the desktop entry is not valid"
fi

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = corvalen ] || fail "the package is called '$(field Package)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "the architecture is '$(field Architecture)'"
changelog_version=$(sed -n '1s/^corvalen (\([^)]*\)).*/\1/p' "$source_dir/dist/package/changelog")
[ "$(field Version)" = "$changelog_version" ] ||
    fail "the version is '$(field Version)', the changelog's '$changelog_version'"
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6dbus6 libqt6svg6 libstdc++6; do
    field Depends | tr ',' '\n' | awk '{ print $1 }' | grep -qxF "$library" || fail "Depends lacks $library: $(field Depends)"
done

[ "$failures" -eq 0 ] || exit 1
echo "$(basename "$deb") holds the programs and their files."
