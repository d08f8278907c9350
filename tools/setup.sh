# Shared set-up of ./run and ./test: install missing Debian packages, configure and build.
# Sourced, not executed. Honours QUELLAR_BUILD_DIR, QUELLAR_BUILD_TYPE and QUELLAR_SANITIZE.

quellar_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

quellar_missing_packages() {
    local pkg missing=()
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done < "$quellar_root/tools/packages.txt"
    echo "${missing[@]:-}"
}

quellar_install_packages() {
    local missing
    missing=$(quellar_missing_packages)
    [[ -z "$missing" ]] && return 0
    echo "Installing missing packages: $missing"
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}

quellar_build() {
    local dir=${QUELLAR_BUILD_DIR:-build}
    local type=${QUELLAR_BUILD_TYPE:-RelWithDebInfo}
    local sanitize=${QUELLAR_SANITIZE:-OFF}
    quellar_install_packages
    if [[ ! -f "$quellar_root/$dir/build.ninja" ]]; then
        cmake -S "$quellar_root" -B "$quellar_root/$dir" -G Ninja \
            -DCMAKE_BUILD_TYPE="$type" -DQUELLAR_SANITIZE="$sanitize"
    fi
    cmake --build "$quellar_root/$dir" -j "$(nproc)"
}
