# pellum_folder_library(<name> [PUBLIC <target>...] [PRIVATE <target>...])
# The *.cpp files of the calling folder as the static library pellum_<name>,
# with src/ as include root; nothing while the folder holds no source yet.
function(pellum_folder_library name)
  cmake_parse_arguments(L "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(pellum_${name} STATIC ${sources})
  target_include_directories(pellum_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(pellum_${name} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
endfunction()

# Adds every direct subfolder of the calling folder that has a CMakeLists.txt.
function(pellum_add_subfolders)
  file(GLOB folders LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(folder IN LISTS folders)
    if(EXISTS ${folder}/CMakeLists.txt)
      add_subdirectory(${folder})
    endif()
  endforeach()
endfunction()
