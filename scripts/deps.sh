# Sourced by the other scripts: installs the Debian packages that building, testing and
# running need, and only those that are missing.

corvalen_packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libqt6svg6
    qt6-tools-dev qt6-l10n-tools
    librsvg2-bin
    libgtest-dev libbenchmark-dev
    libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
)

corvalen_install_missing() {
    local wanted=("${corvalen_packages[@]}" "$@") missing=() pkg
    for pkg in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

corvalen_jobs() { nproc 2>/dev/null || echo 2; }
