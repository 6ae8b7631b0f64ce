include(GoogleTest)

# A subsystem folder builds two static libraries: NAME from the files that need
# no widgets, and NAME_ui from the files ending in _ui.cpp / _ui.h. Sources are
# picked up by pattern, so adding a file needs no edit of a shared list.
#
#   tavo_libraries(NAME foundation LIBS platform Qt6::Sql UI_LIBS platform_ui)
function(tavo_libraries)
  cmake_parse_arguments(T "" "NAME" "LIBS;UI_LIBS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB core CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  file(GLOB ui CONFIGURE_DEPENDS ${dir}/*_ui.cpp ${dir}/*_ui.h)
  if(ui)
    list(REMOVE_ITEM core ${ui})
  endif()
  if(core)
    add_library(${T_NAME} STATIC ${core})
    target_include_directories(${T_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${T_NAME} PUBLIC ${T_LIBS})
  else() # a folder that holds no code yet
    add_library(${T_NAME} INTERFACE)
    target_include_directories(${T_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${T_NAME} INTERFACE ${T_LIBS})
  endif()

  if(ui)
    add_library(${T_NAME}_ui STATIC ${ui})
    target_include_directories(${T_NAME}_ui PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${T_NAME}_ui PUBLIC ${T_NAME} ${T_UI_LIBS} Qt6::Gui Qt6::Widgets)
  else()
    add_library(${T_NAME}_ui INTERFACE)
    target_link_libraries(${T_NAME}_ui INTERFACE ${T_NAME} ${T_UI_LIBS} Qt6::Gui Qt6::Widgets)
  endif()
endfunction()

# One GoogleTest executable per library (tests/<dir>/*.cpp), every test case
# registered with CTest. Widgets run on the offscreen platform, on one screen
# of an office's small laptop (1280x800).
function(tavo_test)
  cmake_parse_arguments(T "" "NAME;DIR;RESOURCE_LOCK" "LIBS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${T_NAME} ${sources})
  target_link_libraries(${T_NAME} PRIVATE tavo_testsupport ${T_LIBS})
  # Tests that share one outside resource (a server's folder) run one at a time.
  set(T_LOCK "")
  if(T_RESOURCE_LOCK)
    set(T_LOCK RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  # One label per test: the discovered tests' properties are passed on as a
  # flat list, so a second label would shift every property after it (the
  # lock above was lost that way). The label is the folder, led by the group
  # label where the folder does not start with it; -L is a regular
  # expression, so "-L jobs" finds "jobs/portal".
  set(T_LABEL ${T_DIR})
  foreach(label IN LISTS T_LABELS)
    string(FIND "${T_DIR}" "${label}" at)
    if(NOT at EQUAL 0)
      set(T_LABEL "${label}/${T_LABEL}")
    endif()
  endforeach()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/support/screen1280x800.json"
               TIMEOUT 300 ${T_LOCK} LABELS "${T_LABEL}")
endfunction()

# Benchmarks are CTest tests labelled `benchmark`, left out of the default run.
function(tavo_benchmark)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE benchmark::benchmark ${T_LIBS})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} --benchmark_min_time=0.05)
  set_tests_properties(${T_NAME} PROPERTIES LABELS benchmark ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# A program module ("<NAME>.so" in the build's lib folder), loaded by the
# programs when first needed (foundation/programmodule.h); built whenever
# the library FOR is.
#   tavo_program_module(NAME tavoqr SOURCES qrencoder.cpp LIBS PkgConfig::QRENCODE FOR communication)
function(tavo_program_module)
  cmake_parse_arguments(M "" "NAME;FOR" "SOURCES;LIBS" ${ARGN})
  add_library(${M_NAME} MODULE ${M_SOURCES})
  target_include_directories(${M_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${M_NAME} PRIVATE ${M_LIBS})
  set_target_properties(${M_NAME} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
  add_dependencies(${M_FOR} ${M_NAME})
  install(TARGETS ${M_NAME} LIBRARY DESTINATION lib/tavo)
endfunction()
