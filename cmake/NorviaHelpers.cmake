# Adds every sub-folder of the current source folder that has a CMakeLists.txt, in name order.
function(norvia_add_module_folders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# norvia_add_gtest(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest executable whose cases CTest lists one by one, each labelled with NAME
# (ctest -L picks whole programs).
function(norvia_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name}
    # One variable per property: gtest_discover_tests splits a property value at ";".
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "NORVIA_SOURCE_DIR=set:${PROJECT_SOURCE_DIR}"
               LABELS ${name}
    DISCOVERY_TIMEOUT 60)
endfunction()

# norvia_add_tool_test(NAME SOURCES ...): a test that runs the built norvia-tool
# (tests/common/tool_runner.h finds it through NORVIA_TOOL_PATH).
function(norvia_add_tool_test name)
  norvia_add_gtest(${name} ${ARGN})
  target_compile_definitions(${name} PRIVATE NORVIA_TOOL_PATH="$<TARGET_FILE:norvia-tool>")
  add_dependencies(${name} norvia-tool)
endfunction()

# norvia_add_man_page(PROGRAM): the manual page PROGRAM(1), written by go-md2man from
# resources/man/PROGRAM.1.md (with the project's version filled in), compressed as Debian keeps
# manual pages (target PROGRAM_man_page) and installed in share/man/man1.
function(norvia_add_man_page program)
  find_program(NORVIA_GO_MD2MAN go-md2man REQUIRED)
  find_program(NORVIA_GZIP gzip REQUIRED)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${program}.1.md)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${program}.1.gz)
  configure_file(${PROJECT_SOURCE_DIR}/resources/man/${program}.1.md ${page} @ONLY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${NORVIA_GO_MD2MAN} -in ${page} -out ${program}.1
    COMMAND ${NORVIA_GZIP} -9nf ${program}.1
    DEPENDS ${page}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    COMMENT "Writing the manual page ${program}(1)")
  add_custom_target(${program}_man_page ALL DEPENDS ${output})
  install(FILES ${output} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
