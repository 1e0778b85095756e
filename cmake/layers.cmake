# Keeps the floors apart: a source of src/<sub>/ may include only its own
# folder and the folders its library links (plus system headers). A wrong-way
# include stops CMake with the file and line, before anything is compiled.
# Calls follow the includes, but for host_main's game (the whole game, run
# from the program's entry) and the host's HostGameLink, whose functions never
# call back into the host (platform/host_control.h). A lower floor's settings
# that a higher one writes (the drawing's clip_window and drawn_rows) are data
# and no call up.
function(golv_layers_check sub allowed)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${sub}/*.cpp ${CMAKE_SOURCE_DIR}/src/${sub}/*.h)
  # The windowed host is part of the platform floor.
  foreach(source IN LISTS sources)
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z_]+)/.*" "\\1" folder "${line}")
      if(NOT folder STREQUAL sub)
        list(FIND allowed ${folder} at)
        if(at EQUAL -1)
          file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${source})
          message(FATAL_ERROR "${rel}: ${line}\n  src/${sub}/ may include only: ${sub} ${allowed}")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()
