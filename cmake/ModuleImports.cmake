# Writes the linker's dynamic list of the symbols the executable lends its loadable modules.
# Run as a script: cmake -DNM=<nm> -DOUTPUT=<list> -DMODULES="<module;...>" -P ModuleImports.cmake
#
# A module binds to the executable's engine, so every symbol a module names (the ones it
# takes and the inline or template ones it carries a copy of) must be visible in the
# executable: then each registry and static exists once, as when the executable exported
# everything. Nothing else is exported, which keeps the loader's tables small.
set(names "")
foreach(module IN LISTS MODULES)
  execute_process(COMMAND ${NM} -D --format=posix ${module}
    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot list the dynamic symbols of ${module}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # "name type [value size]"; a versioned reference reads "name@VERSION".
    if(line MATCHES "^([^ @]+)(@[^ ]*)? ")
      list(APPEND names "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
set(text "{\n")
foreach(name IN LISTS names)
  string(APPEND text "  \"${name}\";\n")
endforeach()
string(APPEND text "};\n")
file(WRITE "${OUTPUT}" "${text}")
