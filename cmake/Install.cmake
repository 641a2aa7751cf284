# Installs the library as a well-kept C library on Linux: the versioned shared object and its
# links, the C header and the C++20 header over it, a CMake package (find_package(tsukihi) gives
# tsukihi::tsukihi) and a pkg-config file. Two install components, which the Debian packages
# follow (cmake/Package.cmake): `runtime`, the shared object and its soname link; `dev`, the rest.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS tsukihi EXPORT tsukihiTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
install(FILES ${PROJECT_SOURCE_DIR}/include/tsukihi.h ${PROJECT_SOURCE_DIR}/include/tsukihi.hpp
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)

set(TSUKIHI_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/tsukihi)
install(EXPORT tsukihiTargets NAMESPACE tsukihi:: DESTINATION ${TSUKIHI_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/tsukihiConfig.cmake.in
  ${PROJECT_BINARY_DIR}/tsukihiConfig.cmake INSTALL_DESTINATION ${TSUKIHI_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/tsukihiConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/tsukihiConfig.cmake
  ${PROJECT_BINARY_DIR}/tsukihiConfigVersion.cmake DESTINATION ${TSUKIHI_CMAKE_DIR}
  COMPONENT dev)

# The pkg-config file finds the prefix from its own place, so that it serves whatever prefix
# `cmake --install --prefix` is given.
file(RELATIVE_PATH TSUKIHI_PC_TO_PREFIX "/p/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/p")
string(REGEX REPLACE "/$" "" TSUKIHI_PC_TO_PREFIX "${TSUKIHI_PC_TO_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/tsukihi.pc.in ${PROJECT_BINARY_DIR}/tsukihi.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tsukihi.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT dev)
