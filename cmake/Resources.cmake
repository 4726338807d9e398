# umbrix_resources(TARGET SCRIPT [DEPENDS file-or-target...] [INCLUDES dir...]
#                  [DEFINES NAME=VALUE...])
# Compiles the resource script with tools/rc at build time and links the
# resource directory into TARGET, in the section the platform reads from the
# module file. Files the script names are looked up beside the script, then
# in INCLUDES; build products it embeds go in DEPENDS (targets or files) so
# that they are made first. Generator expressions work in INCLUDES and
# DEFINES. rc writes a depfile, so editing an included header or an embedded
# file reruns it.
function(umbrix_resources target script)
  cmake_parse_arguments(ARG "" "" "DEPENDS;INCLUDES;DEFINES" ${ARGN})
  get_filename_component(script ${script} ABSOLUTE)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  set(directory ${out_dir}/resources.bin)
  set(source ${out_dir}/resources.cpp)
  set(args)
  foreach(dir ${ARG_INCLUDES})
    list(APPEND args -I ${dir})
  endforeach()
  foreach(def ${ARG_DEFINES})
    list(APPEND args -D ${def})
  endforeach()
  add_custom_command(
    OUTPUT ${source} ${directory}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND $<TARGET_FILE:rc> ${args} -o ${directory} --cpp ${source}
            --depfile ${out_dir}/resources.d ${script}
    DEPENDS rc ${script} ${ARG_DEPENDS}
    DEPFILE ${out_dir}/resources.d
    COMMENT "Compiling resources ${script}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
endfunction()
