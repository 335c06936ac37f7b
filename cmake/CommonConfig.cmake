# Settings shared by every target of the project.
add_library(quillane_common INTERFACE)
target_compile_options(quillane_common INTERFACE
  -Wall -Wextra -Wpedantic
  # GCC 12 reports std::optional<QString> moves as maybe-uninitialized (false positive).
  $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>
  # 80-bit arithmetic must stay exact: never fast-math.
  -fno-fast-math)
target_compile_definitions(quillane_common INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_USE_QSTRINGBUILDER
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_FOREACH
  QT_NO_KEYWORDS)
if(QUILLANE_WERROR)
  target_compile_options(quillane_common INTERFACE -Werror)
endif()
if(QUILLANE_SANITIZE)
  target_compile_options(quillane_common INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(quillane_common INTERFACE -fsanitize=address,undefined)
endif()
if(QUILLANE_FUZZ)
  # Coverage for libFuzzer on everything; the fuzz targets themselves link the fuzzer.
  target_compile_options(quillane_common INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(quillane_common INTERFACE -fsanitize=address,undefined)
endif()

# quillane_library(name [WIDGETS] SOURCES... LINKS ...)
# WIDGETS marks a library of widgets; the others are model libraries, which must not link
# Qt Widgets (cmake/LinkLayers.cmake checks it).
function(quillane_library name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set_property(GLOBAL APPEND PROPERTY QUILLANE_LIBRARIES ${name})
  if(ARG_WIDGETS)
    set_property(GLOBAL APPEND PROPERTY QUILLANE_WIDGET_LIBRARIES ${name})
  endif()
  # A library exports its own folder alone: include/<folder>/<folder> in the build folder is a
  # link to it, so "page/LabelPage.h" is found only by what links the page library.
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(exported ${CMAKE_BINARY_DIR}/include/${folder})
  if(NOT EXISTS ${exported}/${folder})
    file(MAKE_DIRECTORY ${exported})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${exported}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${name} PUBLIC ${exported})
  target_link_libraries(${name} PUBLIC quillane_common ${ARG_LINKS})
endfunction()

# quillane_test(name SOURCES... LINKS ... [LABELS ...])
# Tests labelled "extended" use 80-bit arithmetic and stay out of valgrind runs.
# Every test runs headless on the offscreen platform unless it starts its own X server.
function(quillane_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE quillane_common ${ARG_LINKS}
    quillane_test_main GTest::gtest GTest::gmock Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUILLANE_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data"
    LABELS "${ARG_LABELS}")
endfunction()
