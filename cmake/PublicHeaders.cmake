# Every header of the library is included as <BitmapControls/Name.h>, from the source tree and
# from an installed package alike: the build links each header of a folder into one folder of
# that name, which is installed. The headers in a folder's internal/ are linked into another,
# seen only by the library's own code, its tests and tools, and never installed.
set(BC_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
set(BC_INTERNAL_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include-internal)
set_property(GLOBAL PROPERTY BC_PUBLIC_HEADERS)

function(bc_link_headers pattern into)
  file(GLOB headers CONFIGURE_DEPENDS ${pattern})
  file(MAKE_DIRECTORY ${into}/BitmapControls)
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${into}/BitmapControls/${name} SYMBOLIC)
  endforeach()
  set(linked ${headers} PARENT_SCOPE)
endfunction()

function(bc_public_headers folder)
  bc_link_headers(${folder}/*.h ${BC_INCLUDE_DIR})
  set_property(GLOBAL APPEND PROPERTY BC_PUBLIC_HEADERS ${linked})
  bc_link_headers(${folder}/internal/*.h ${BC_INTERNAL_INCLUDE_DIR})
endfunction()

# The library's internals, for the library's own targets, its tests, benchmarks and tools.
function(bc_use_internal_headers target)
  target_include_directories(${target} PRIVATE ${BC_INTERNAL_INCLUDE_DIR})
endfunction()
