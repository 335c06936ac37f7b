# The link check (ctest: link_layers). quillane_library(... WIDGETS) marks a widget library;
# every other library is a model library and links Qt Gui (and Print Support where it
# prints), never Qt Widgets. Here, once every target is defined, each target's own link
# list is written to link-layers.cmake in the build folder; cmake/CheckLinkLayers.cmake
# walks it from every model library, qlntool and the fuzz programs and fails when the walk
# reaches Qt Widgets or a widget library, and reads the programs' NEEDED entries for
# libQt6Widgets. Qt's own targets are not walked into: Print Support links Qt Widgets
# itself, which is Qt's affair; qlntool links with --as-needed, so its NEEDED entries name
# Qt Widgets only when its own code uses it.

find_program(QUILLANE_READELF readelf REQUIRED)

# quillane_link_layers_programs(target...): programs that must link no widgets.
function(quillane_link_layers_programs)
  set_property(GLOBAL APPEND PROPERTY QUILLANE_MODEL_PROGRAMS ${ARGN})
endfunction()

function(quillane_link_layers_list target out)
  set(links)
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(value ${target} ${property})
    if(value)
      list(APPEND links ${value})
    endif()
  endforeach()
  list(TRANSFORM links REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1")
  list(REMOVE_DUPLICATES links)
  set(${out} "${links}" PARENT_SCOPE)
endfunction()

function(quillane_link_layers_test)
  get_property(libraries GLOBAL PROPERTY QUILLANE_LIBRARIES)
  get_property(widget_libraries GLOBAL PROPERTY QUILLANE_WIDGET_LIBRARIES)
  get_property(programs GLOBAL PROPERTY QUILLANE_MODEL_PROGRAMS)
  set(model_libraries ${libraries})
  if(widget_libraries)
    list(REMOVE_ITEM model_libraries ${widget_libraries})
  endif()

  # Every target of ours reachable from the roots, with its own link list.
  set(text "")
  set(pending ${libraries} ${programs})
  set(seen)
  while(pending)
    list(POP_FRONT pending target)
    if(target IN_LIST seen OR NOT TARGET ${target})
      continue()
    endif()
    list(APPEND seen ${target})
    get_target_property(imported ${target} IMPORTED)
    if(imported)
      continue()
    endif()
    quillane_link_layers_list(${target} links)
    string(MAKE_C_IDENTIFIER ${target} id)
    string(APPEND text "set(links_${id} \"${links}\") # ${target}\n")
    list(APPEND pending ${links})
  endwhile()
  string(APPEND text "set(model_libraries \"${model_libraries}\")\n")
  string(APPEND text "set(widget_libraries \"${widget_libraries}\")\n")
  string(APPEND text "set(model_programs \"${programs}\")\n")
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/link-layers.cmake CONTENT "${text}")

  set(files)
  foreach(program ${programs})
    list(APPEND files $<TARGET_FILE:${program}>)
  endforeach()
  add_test(NAME link_layers
    COMMAND ${CMAKE_COMMAND} -DGRAPH=${CMAKE_BINARY_DIR}/link-layers.cmake
      -DREADELF=${QUILLANE_READELF} "-DPROGRAMS=${files}"
      -P ${CMAKE_SOURCE_DIR}/cmake/CheckLinkLayers.cmake)
  set_tests_properties(link_layers PROPERTIES LABELS build)
endfunction()
