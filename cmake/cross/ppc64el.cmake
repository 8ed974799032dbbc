# SPDX-License-Identifier: MIT
# Debian's ppc64el: cmake --toolchain cmake/cross/ppc64el.cmake (.ci/cross.sh ppc64el).
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(cross_triplet powerpc64le-linux-gnu)
set(cross_qemu ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
