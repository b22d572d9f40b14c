# rda_stamp_version(<target>): stamps the project's version (PROJECT_VERSION) into a
# program or library as its version record (platform/version_record.h), which the
# version reader finds in the file.
function(rda_stamp_version target)
  set(RDA_STAMP_TARGET ${target})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_stamp.cpp)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/version_stamp.cpp.in ${stamp} @ONLY)
  target_sources(${target} PRIVATE ${stamp})
endfunction()
