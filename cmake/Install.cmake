# `cmake --install` puts the libraries, their headers, a sample strip, the strip maker (bcstrip),
# a CMake package and a pkg-config file in the prefix; another project then uses them with
# find_package(BitmapControls) and the BitmapControls:: targets, or with `pkg-config bitmapcontrols`.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(BITMAPCONTROLS_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/BitmapControls)
set(BITMAPCONTROLS_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/BitmapControls)
set(BITMAPCONTROLS_DATA_DIR ${CMAKE_INSTALL_DATADIR}/BitmapControls)

# Installed names of their own: libbitmapcontrols-platform.a, -headless, -sdl, -components.
set(BC_LIBRARIES platform platform_headless platform_sdl components)
foreach(target ${BC_LIBRARIES})
  string(REPLACE "platform_" "" short ${target})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME bitmapcontrols-${short}
                                             VERSION ${PROJECT_VERSION} SOVERSION 0)
endforeach()
# Whoever links the library compiles its headers as C++20.
target_compile_features(platform PUBLIC cxx_std_20)
# The desktop backend loads its accessibility module by name: a program built against the
# package finds it in the package's lib/, wherever the package was installed.
target_link_options(platform_sdl INTERFACE
  "$<INSTALL_INTERFACE:-Wl,-rpath,$<INSTALL_PREFIX>/${CMAKE_INSTALL_LIBDIR}>")

install(TARGETS ${BC_LIBRARIES}
  EXPORT BitmapControlsTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(TARGETS bcstrip RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The desktop backend's accessibility module, loaded where an accessibility bus runs.
install(TARGETS platform_atk LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

get_property(BITMAPCONTROLS_HEADERS GLOBAL PROPERTY BC_PUBLIC_HEADERS)
install(FILES ${BITMAPCONTROLS_HEADERS} DESTINATION ${BITMAPCONTROLS_INCLUDE_DIR})

# A push button's strip for a first program: 10 frames of 40 x 35, the hover animation in 4-9.
install(FILES ${CMAKE_BINARY_DIR}/assets/BtnAni1.bmp DESTINATION ${BITMAPCONTROLS_DATA_DIR}
  RENAME button.bmp)

install(EXPORT BitmapControlsTargets
  NAMESPACE BitmapControls::
  DESTINATION ${BITMAPCONTROLS_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/BitmapControlsConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/BitmapControlsConfig.cmake
  INSTALL_DESTINATION ${BITMAPCONTROLS_CMAKE_DIR}
  PATH_VARS BITMAPCONTROLS_DATA_DIR)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/BitmapControlsConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/BitmapControlsConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/BitmapControlsConfigVersion.cmake
  DESTINATION ${BITMAPCONTROLS_CMAKE_DIR})

# Static libraries need their dependencies on the link line, shared ones only when loaded.
# No public header includes SDL. ATK is the accessibility module's alone, which links it itself;
# SDL2_image is loaded when needed (its headers only at build time), so SDL2, SDL2_ttf,
# fontconfig, zlib, D-Bus (the desktop backend asks the session bus for the accessibility bus)
# and the X library are linked.
set(BC_PC_DEPENDENCIES "sdl2 SDL2_ttf fontconfig zlib dbus-1 x11")
if(BUILD_SHARED_LIBS)
  set(BC_PC_REQUIRES_PRIVATE ${BC_PC_DEPENDENCIES})
  set(BC_PC_REQUIRES "")
else()
  set(BC_PC_REQUIRES_PRIVATE "")
  set(BC_PC_REQUIRES ${BC_PC_DEPENDENCIES})
endif()
file(RELATIVE_PATH BC_PC_TO_PREFIX /root/${CMAKE_INSTALL_LIBDIR}/pkgconfig /root)
string(REGEX REPLACE "/$" "" BC_PC_TO_PREFIX ${BC_PC_TO_PREFIX})
configure_file(${CMAKE_CURRENT_LIST_DIR}/bitmapcontrols.pc.in
  ${CMAKE_CURRENT_BINARY_DIR}/bitmapcontrols.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/bitmapcontrols.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
