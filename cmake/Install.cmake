# `cmake --install` puts the libraries, their headers, a CMake package and the strip maker
# (bcstrip) in the prefix; another project then uses them with find_package(BitmapControls) and
# the BitmapControls:: targets.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(BITMAPCONTROLS_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/BitmapControls)
set(BITMAPCONTROLS_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/BitmapControls)

install(TARGETS platform platform_headless platform_sdl components
  EXPORT BitmapControlsTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(TARGETS bcstrip RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

get_property(BITMAPCONTROLS_HEADERS GLOBAL PROPERTY BC_PUBLIC_HEADERS)
install(FILES ${BITMAPCONTROLS_HEADERS} DESTINATION ${BITMAPCONTROLS_INCLUDE_DIR})

install(EXPORT BitmapControlsTargets
  NAMESPACE BitmapControls::
  DESTINATION ${BITMAPCONTROLS_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/BitmapControlsConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/BitmapControlsConfig.cmake
  INSTALL_DESTINATION ${BITMAPCONTROLS_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/BitmapControlsConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/BitmapControlsConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/BitmapControlsConfigVersion.cmake
  DESTINATION ${BITMAPCONTROLS_CMAKE_DIR})
