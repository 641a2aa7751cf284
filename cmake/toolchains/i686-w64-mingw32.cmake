# Cross-builds the library as a 32-bit Windows DLL with Debian's mingw-w64 (g++-mingw-w64-i686):
#   cmake -S . -B build-win32 --toolchain cmake/toolchains/i686-w64-mingw32.cmake
# The entry points use the stdcall convention (TSUKIHI_CALL in the header) that 32-bit hosts such
# as spreadsheet macros call with; the root CMakeLists.txt exports them under undecorated names.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

# Doubles in SSE2 registers rather than the x87 stack, so that every operation is rounded to
# 64 bits as on x86-64 and the results do not hang on where the compiler spills. Hosts may call
# with a stack aligned to 4 bytes only, so functions realign it where SSE needs 16.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")

set(TSUKIHI_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
