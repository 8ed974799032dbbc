# SPDX-License-Identifier: MIT
# Debian's armhf: cmake --toolchain cmake/cross/armhf.cmake (.ci/cross.sh armhf).
set(CMAKE_SYSTEM_PROCESSOR arm)
set(cross_triplet arm-linux-gnueabihf)
set(cross_qemu arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
