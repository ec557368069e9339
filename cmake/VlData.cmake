# vl_pack_archive(NAME <Archive.BIN> FILES <file>... [STORED] [DEPENDS <target-or-file>...])
# Packs the files into ${VL_DATA_DIR}/<Archive.BIN> with vl-arc; each entry is named after
# the file's base name. Rebuilt only when an input changes. Adds the target data_<Archive>
# to the `vl_data` aggregate.
add_custom_target(vl_data ALL)

function(vl_pack_archive)
  cmake_parse_arguments(A "STORED" "NAME" "FILES;DEPENDS" ${ARGN})
  set(out ${VL_DATA_DIR}/${A_NAME})
  set(mode "")
  if(A_STORED)
    set(mode --stored)
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND vl-arc pack ${out}.tmp ${mode} ${A_FILES}
    COMMAND ${CMAKE_COMMAND} -E rename ${out}.tmp ${out}
    DEPENDS vl-arc ${A_FILES} ${A_DEPENDS}
    COMMENT "Packing ${A_NAME}"
    VERBATIM)
  string(REGEX REPLACE "[^A-Za-z0-9_]" "_" tname "data_${A_NAME}")
  add_custom_target(${tname} DEPENDS ${out})
  add_dependencies(vl_data ${tname})
endfunction()
