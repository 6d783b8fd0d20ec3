# Every header of the library is included as <BitmapControls/Name.h>, from the source tree and
# from an installed package alike: the build links each header into one folder of that name.
set(BC_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
set_property(GLOBAL PROPERTY BC_PUBLIC_HEADERS)

function(bc_public_headers folder)
  file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
  file(MAKE_DIRECTORY ${BC_INCLUDE_DIR}/BitmapControls)
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${BC_INCLUDE_DIR}/BitmapControls/${name} SYMBOLIC)
  endforeach()
  set_property(GLOBAL APPEND PROPERTY BC_PUBLIC_HEADERS ${headers})
endfunction()
