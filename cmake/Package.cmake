# The Debian packages, built by CPack's DEB generator from the install components (`make deb`):
#
#   libtsukihi1     the shared library, libtsukihi.so.1 (component runtime), section libs
#   libtsukihi-dev  the headers, the CMake and pkg-config files, the libtsukihi.so link (dev),
#                   section libdevel
#   tsukihi         the program and its man page (program), section utils
#
# Each has /usr/share/doc/<package>/copyright and changelog.Debian.gz when TSUKIHI_DEB_DOCS is
# on, as `make deb` configures it (with the prefix /usr and no run path in the program).
option(TSUKIHI_DEB_DOCS "Install the Debian packages' copyright and changelog files" OFF)
set(TSUKIHI_DEB_MAINTAINER
  "tsukihi maintainers <maintainers@users.noreply.c-seed-1b5a4f52.example>"
  CACHE STRING "The Maintainer of the Debian packages")
set(TSUKIHI_DEB_RELEASE 1 CACHE STRING "The Debian revision of the packages")
set(TSUKIHI_DEB_VERSION ${PROJECT_VERSION}-${TSUKIHI_DEB_RELEASE})

set(TSUKIHI_DEB_COMPONENTS runtime dev program)
set(TSUKIHI_DEB_PACKAGES libtsukihi1 libtsukihi-dev tsukihi)

if(TSUKIHI_DEB_DOCS)
  # The changelog's date is the last commit's, so that the packages of one commit are the same.
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%aD
    OUTPUT_VARIABLE TSUKIHI_DEB_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT TSUKIHI_DEB_DATE)
    string(TIMESTAMP TSUKIHI_DEB_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
  endif()
  find_program(TSUKIHI_GZIP gzip REQUIRED)
  set(deb_docs ${PROJECT_BINARY_DIR}/debian)
  file(MAKE_DIRECTORY ${deb_docs})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${deb_docs}/changelog.Debian @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${deb_docs}/copyright @ONLY)
  # gzip -9n: best compression, no name or time stamp in the file, as Debian's policy asks.
  execute_process(COMMAND ${TSUKIHI_GZIP} -9nf ${deb_docs}/changelog.Debian)
  foreach(component package IN ZIP_LISTS TSUKIHI_DEB_COMPONENTS TSUKIHI_DEB_PACKAGES)
    install(FILES ${deb_docs}/copyright ${deb_docs}/changelog.Debian.gz
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
  endforeach()
endif()

set(CPACK_PACKAGE_NAME tsukihi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TSUKIHI_DEB_MAINTAINER})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${TSUKIHI_DEB_COMPONENTS})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TSUKIHI_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TSUKIHI_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The dependencies on the C and C++ runtimes, fmt and the date library from dpkg-shlibdeps; the
# program's on libtsukihi1, which no installed package provides yet, from the components.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR})
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_DEV_DEPENDS runtime)
set(CPACK_COMPONENT_PROGRAM_DEPENDS runtime)
# libtsukihi1's shlibs file, by which packages built against the library depend on this version
# or a later one (only libtsukihi1 holds a shared library), and its trigger of ldconfig, which
# dpkg runs once after the packages of a transaction are installed. (CPack also writes a postinst
# and a postrm that call ldconfig themselves, which lintian reports as a warning.)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libtsukihi1)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "almanac of the Sun and the Moon for Japan and the world
libtsukihi computes the daily almanac of the Sun and the Moon: sunrise,
sunset, the Sun's transit, twilight, moonrise, moonset, the Moon's transit,
age, phase and illuminated fraction, the solar terms and seasonal days and the
Moon's principal phases, and the Japanese calendar (lunisolar date, rokuyo,
kanshi, national holidays). It allocates nothing and throws nothing.
.
This package holds the shared library.")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libtsukihi-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION "almanac of the Sun and the Moon - development files
libtsukihi computes the daily almanac of the Sun and the Moon (rises, sets,
transits, twilight, the Moon's age and phase, the solar terms) and the Japanese
calendar, for Japan and any place on Earth.
.
This package holds the C header tsukihi.h, the C++20 header tsukihi.hpp, the
CMake package (find_package(tsukihi)) and the pkg-config file.")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME tsukihi)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "command-line almanac of the Sun and the Moon
tsukihi prints the almanac of a day, a month or a year for a place in Japan or
anywhere on Earth, on any clock: sunrise, sunset, twilight, moonrise, moonset,
transits, the Moon's age and phase, the solar terms and the Japanese calendar,
as text, CSV, JSON or iCalendar, and the year as an SVG chart.")

# Man pages compressed with gzip -9n in the staged tree, as Debian's packages hold them.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/compress_man_pages.cmake)

include(CPack)
