# The part of the mingw-w64 toolchain files that does not depend on the target: compilers,
# binutils and the search roots, from TSUKIHI_MINGW_TRIPLE (x86_64-w64-mingw32 or
# i686-w64-mingw32), as Debian installs them under /usr/bin and /usr/<triple>.
set(CMAKE_C_COMPILER ${TSUKIHI_MINGW_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TSUKIHI_MINGW_TRIPLE}-g++)
set(CMAKE_RC_COMPILER ${TSUKIHI_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TSUKIHI_MINGW_TRIPLE})
# Programs (wine, python) come from the build machine; headers and libraries from the target.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
