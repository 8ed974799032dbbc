# SPDX-License-Identifier: MIT
# Debian's arm64: cmake --toolchain cmake/cross/arm64.cmake (.ci/cross.sh arm64).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(cross_triplet aarch64-linux-gnu)
set(cross_qemu aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
