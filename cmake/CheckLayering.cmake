# cmake -DSOURCE_DIR=<src> -DFOLDERS=<folder;...> -P CheckLayering.cmake
# FOLDERS lists the folders of src/ from the bottom up; a nested folder such as
# shell/updates is a layer of its own, and a folder not listed belongs to the
# nearest listed folder that holds it. Fails, naming the file, when a folder
# includes a header of a folder listed after it.

# The rank in FOLDERS of the layer that holds `directory` (a path below src/), or -1.
function(layer_rank directory out)
  set(rank -1)
  set(length 0)
  set(index 0)
  foreach(folder IN LISTS FOLDERS)
    string(LENGTH "${folder}" folder_length)
    if((directory STREQUAL folder OR directory MATCHES "^${folder}/") AND folder_length GREATER length)
      set(rank ${index})
      set(length ${folder_length})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(faults "")
foreach(file IN LISTS files)
  file(RELATIVE_PATH relative "${SOURCE_DIR}" "${file}")
  get_filename_component(own "${relative}" DIRECTORY)
  layer_rank("${own}" own_rank)
  if(own_rank LESS 0)
    continue()
  endif()
  file(STRINGS "${file}" includes REGEX "^#include \"[a-z_]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([a-z_/]+)/[^/\"]+\".*" "\\1" used "${line}")
    layer_rank("${used}" used_rank)
    if(used_rank GREATER own_rank)
      list(GET FOLDERS ${used_rank} used_folder)
      string(APPEND faults "  ${relative} includes ${used_folder}/ from above it\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "A folder includes a header of a folder above it:\n${faults}")
endif()
