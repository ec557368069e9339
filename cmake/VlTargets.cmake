# Where things go: the game folder holds the executables and their data,
# build/tools the asset and archive tools, build/bench the benchmarks.
set(VL_GAME_DIR  ${CMAKE_BINARY_DIR}/game)
set(VL_TOOLS_DIR ${CMAKE_BINARY_DIR}/tools)
set(VL_BENCH_DIR ${CMAKE_BINARY_DIR}/bench)
set(VL_DATA_DIR  ${VL_GAME_DIR}/Data)
set(VL_BGM_DIR   ${VL_GAME_DIR}/bgm)
set(VL_GEN_DIR   ${CMAKE_BINARY_DIR}/gen)
file(MAKE_DIRECTORY ${VL_DATA_DIR} ${VL_BGM_DIR} ${VL_GEN_DIR})

# vl_game_executable(name sources...): an executable placed in the game folder.
function(vl_game_executable name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE vl_core vl_platform)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VL_GAME_DIR})
endfunction()

# vl_tool(name sources...): a build tool placed in build/tools.
function(vl_tool name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VL_TOOLS_DIR})
endfunction()

# The version every program prints with --version: one generated header, included by the few
# files that print it, so a version change rebuilds only them.
configure_file(${CMAKE_SOURCE_DIR}/cmake/Version.h.in ${VL_GEN_DIR}/version/Version.h @ONLY)
add_library(vl_version INTERFACE)
target_include_directories(vl_version INTERFACE ${VL_GEN_DIR}/version)
