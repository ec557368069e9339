# The game's folders as libraries, one per folder of src/, each declaring in its own
# CMakeLists.txt the folders it depends on. Together those declarations are the module map:
#
#   platform -> archive -> gfx, audio -> input -> objects -> files -> world -> script, effects,
#   hud -> player -> enemies -> stages -> flow -> frontend, net -> app
#
# A folder may include the headers of the folders it depends on (directly or through them) and
# nothing else: its headers are found as "<folder>/File.h" through a directory of the build
# tree that holds only a link to the folder, and no library is given src/ itself. An include of
# a folder above (or beside) fails to compile. vl_check_layering() proves it at configure time.

set(VL_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)

# The include root of folder `name`: ${VL_INCLUDE_ROOT}/<name>/<name> links to `dir`.
function(vl_include_root name dir)
  set(root ${VL_INCLUDE_ROOT}/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${dir} ${root}/${name} SYMBOLIC)
  set_property(GLOBAL PROPERTY VL_ROOT_${name} ${root})
endfunction()

# vl_library(name [DEPENDS folders...] [EXTERNAL targets...])
# Library vl_<name> of every .cpp below the current folder (main.cpp files excepted), its
# include root, and its dependencies. Game folders are linked whole (their classes register
# themselves with the object factory from their own source files, and nothing else refers to
# those files); the platform is linked as an ordinary library.
function(vl_library name)
  cmake_parse_arguments(A "" "" "DEPENDS;EXTERNAL" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  vl_include_root(${name} ${CMAKE_CURRENT_SOURCE_DIR})
  add_library(vl_${name} STATIC ${srcs})
  get_property(root GLOBAL PROPERTY VL_ROOT_${name})
  target_include_directories(vl_${name} PUBLIC ${root})
  foreach(d ${A_DEPENDS})
    if(d STREQUAL "platform")
      target_link_libraries(vl_${name} PUBLIC vl_platform)
    else()
      target_link_libraries(vl_${name} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,vl_${d}>")
    endif()
  endforeach()
  if(A_EXTERNAL)
    target_link_libraries(vl_${name} PUBLIC ${A_EXTERNAL})
  endif()
  set_property(GLOBAL PROPERTY VL_DEPENDS_${name} ${A_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY VL_GAME_FOLDERS ${name})
endfunction()

# The include roots folder `name` sees: its own and those of everything it depends on.
function(vl_visible_roots name out)
  set(seen "")
  set(todo ${name})
  while(todo)
    list(POP_FRONT todo n)
    if(n IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${n})
    get_property(deps GLOBAL PROPERTY VL_DEPENDS_${n})
    list(APPEND todo ${deps})
  endwhile()
  set(roots "")
  foreach(n ${seen})
    get_property(root GLOBAL PROPERTY VL_ROOT_${n})
    list(APPEND roots ${root})
  endforeach()
  set(${out} ${roots} PARENT_SCOPE)
endfunction()

# Compiles a one-line source including `header` with the include roots `lower` sees, which must
# fail, and with those `upper` sees, which must succeed (so the failure is the layering's).
function(vl_check_layering lower upper header)
  vl_visible_roots(${lower} lower_roots)
  vl_visible_roots(${upper} upper_roots)
  set(src "#include \"${header}\"\nint main() { return 0; }\n")
  try_compile(from_below SOURCE_FROM_CONTENT layering_probe.cpp "${src}"
    CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${lower_roots}" CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON
    OUTPUT_VARIABLE below_log)
  try_compile(from_above SOURCE_FROM_CONTENT layering_probe.cpp "${src}"
    CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${upper_roots}" CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON
    OUTPUT_VARIABLE above_log)
  if(from_below)
    message(FATAL_ERROR "layering: ${lower}/ can include ${header}, a header of a folder above it")
  endif()
  if(NOT from_above)
    message(FATAL_ERROR "layering check: ${upper}/ cannot include its own ${header}:\n${above_log}")
  endif()
  message(STATUS "Layering: ${lower}/ cannot include ${header}; ${upper}/ can")
endfunction()
