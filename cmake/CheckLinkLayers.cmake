# cmake -DGRAPH=link-layers.cmake -DREADELF=readelf -DPROGRAMS=file;... -P CheckLinkLayers.cmake
# Fails, naming the path, when a model library, qlntool or a fuzz program reaches Qt Widgets
# or a widget library through the link lists of our targets, or when a program's NEEDED
# entries name libQt6Widgets. See cmake/LinkLayers.cmake.
cmake_minimum_required(VERSION 3.25)
include(${GRAPH})

set(forbidden Qt6::Widgets Qt6::WidgetsPrivate ${widget_libraries})
set(failures)

# The first path from root to a forbidden target, breadth first; "" when there is none.
function(find_widgets root out)
  set(queue ${root})
  string(MAKE_C_IDENTIFIER ${root} id)
  set(path_${id} ${root})
  set(seen ${root})
  while(queue)
    list(POP_FRONT queue target)
    string(MAKE_C_IDENTIFIER ${target} id)
    foreach(link IN LISTS links_${id})
      if(link IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${link})
      string(MAKE_C_IDENTIFIER ${link} link_id)
      set(path_${link_id} "${path_${id}} -> ${link}")
      if(link IN_LIST forbidden)
        set(${out} "${path_${link_id}}" PARENT_SCOPE)
        return()
      endif()
      list(APPEND queue ${link})
    endforeach()
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

foreach(root IN LISTS model_libraries model_programs)
  find_widgets(${root} path)
  if(path)
    list(APPEND failures "${root} links widgets: ${path}")
  endif()
endforeach()

foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${READELF} -d ${program}
    OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    list(APPEND failures "${program}: readelf cannot read it")
  elseif(dynamic MATCHES "NEEDED[^\n]*(libQt6Widgets[^]\n]*)")
    list(APPEND failures "${program} needs ${CMAKE_MATCH_1}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Widgets below the widget libraries:\n  ${text}")
endif()
message(STATUS "No widgets in: ${model_libraries} ${model_programs}")
