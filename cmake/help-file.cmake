# The help file: resources/help compiled into pvtk7_help.chm with chmcmd, then
# embedded as a byte array (cmake/embed_file.cmake). Both desktop programs
# carry it.
#
#   qinghe_embed_help_file(<out: embedded .cpp> <out: compiled .chm>)
find_program(CHMCMD_EXECUTABLE chmcmd REQUIRED)

function(qinghe_embed_help_file data_cpp_var chm_var)
  set(source_dir ${CMAKE_SOURCE_DIR}/resources/help)
  set(build_dir ${CMAKE_CURRENT_BINARY_DIR}/help)
  set(chm ${build_dir}/pvtk7_help.chm)
  set(data_cpp ${CMAKE_CURRENT_BINARY_DIR}/help_data.cpp)
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${source_dir}/*)
  add_custom_command(
    OUTPUT ${chm}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${build_dir}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${source_dir} ${build_dir}
    COMMAND ${CMAKE_COMMAND} -E chdir ${build_dir} ${CHMCMD_EXECUTABLE} --no-html-scan pvtk7_help.hhp
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DEPENDS ${inputs}
    COMMENT "Compiling the help file"
    VERBATIM)
  add_custom_command(
    OUTPUT ${data_cpp}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${chm} -DOUTPUT=${data_cpp} -DSYMBOL=qinghe_help_chm
            -P ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake
    DEPENDS ${chm} ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake
    COMMENT "Embedding the help file"
    VERBATIM)
  set(${data_cpp_var} ${data_cpp} PARENT_SCOPE)
  set(${chm_var} ${chm} PARENT_SCOPE)
endfunction()
