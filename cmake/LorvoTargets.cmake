# Helpers that turn a folder of sources into a library or a test executable,
# so that adding a file never needs a change to the build files.

# lorvo_moc_follows_sources(<target> <sources>...)
# Makes the target's moc step run again whenever its list of sources changes.
# With globbed sources a new header with Q_OBJECT would otherwise be missed by
# an incremental build, which then fails to link ("undefined vtable").
function(lorvo_moc_follows_sources target)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  string(REPLACE ";" "\n" listed "${ARGN}")
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${listed}\n" @ONLY)
  set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${list_file})
endfunction()

# lorvo_folder_library(<target> <folder> [LINK <libs>...])
# A static library of every .cpp/.h in <folder> (not recursive), or nothing
# when the folder holds no source yet.
function(lorvo_folder_library target folder)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  if(NOT sources)
    return()
  endif()
  add_library(${target} STATIC ${sources})
  lorvo_moc_follows_sources(${target} ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_LINK})
endfunction()

# lorvo_folder_tests(<name> <folder> MAIN <test main library> LINK <libs>...)
# One GoogleTest executable test_<name> from every .cpp in <folder>, each test
# registered with CTest as "<name>.<Suite>.<Case>".
function(lorvo_folder_tests name folder)
  cmake_parse_arguments(ARG "" "MAIN" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  lorvo_moc_follows_sources(test_${name} ${sources})
  set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${ARG_MAIN} ${ARG_LINK})
  gtest_discover_tests(test_${name}
    TEST_PREFIX "${name}."
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
