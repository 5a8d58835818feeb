# Shared helpers of the build.

set(PDFQ_CMAKE_DIR "${CMAKE_CURRENT_LIST_DIR}")

# Libraries that come with the program (not from the machine's packages) are copied into one
# folder of the build tree; every program finds them relative to itself ($ORIGIN), never
# through the absolute path of the build or of the builder's cache, so that the build runs for
# any account that can reach it, and so does a copy of it elsewhere.
# The folder stands where the installed copy has it (lib/pdfquillmark2 beside the program's
# folder), so the programs that are installed carry the same search path in the build tree
# (PDFQ_INSTALLED_RPATH): CMake would otherwise pad the build tree's search path with empty
# entries to make room for the installed one, and the dynamic loader reads an empty entry as
# the folder the program is started in.
include(GNUInstallDirs)
set(PDFQ_LIB_OUTPUT_DIR "${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_LIBDIR}/pdfquillmark2")
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# An installed program: its search path is "$ORIGIN/<up>/<libdir>/pdfquillmark2" in the build
# tree and installed alike; <up> leads from its folder to the build tree's (or prefix's) root.
function(pdfq_installed_rpath target up)
  set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN/${up}/${CMAKE_INSTALL_LIBDIR}/pdfquillmark2")
endfunction()

# The engine and V8 are built without RTTI and exceptions (libnode has no type information
# for V8's classes). Every target that subclasses engine or V8 classes uses this.
function(pdfq_no_rtti target scope)
  target_compile_options(${target} ${scope} $<$<COMPILE_LANGUAGE:CXX>:-fno-rtti -fno-exceptions> -fno-strict-aliasing)
endfunction()

if(PDFQ_SANITIZE)
  # nonnull-attribute is off: the engine copies empty buffers as memcpy(dst, nullptr, 0) in
  # many places, which is harmless and would stop every run. float-cast-overflow is named:
  # GCC's "undefined" leaves it out, and outside numbers reach float-to-int casts.
  # -g1 keeps the line tables a report names and leaves out the types and variables, which
  # made the sanitized test programs up to a gigabyte each.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize=vptr -fno-sanitize=nonnull-attribute -g1)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

if(PDFQ_FUZZ)
  # Everything is built for libFuzzer; float-cast-overflow is named because it is what
  # outside coordinates reach on the render path. Every finding stops the run.
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PDFQ_FUZZ needs clang (CC=clang-14 CXX=clang++-14)")
  endif()
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow,fuzzer-no-link
                      -fno-sanitize=vptr,function -fno-sanitize=nonnull-attribute
                      -fno-sanitize-recover=all -fno-omit-frame-pointer -gline-tables-only)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

set(CMAKE_AUTOMOC_COMPILER_PREDEFINES ON)

# Each top-level folder is one floor and includes only folders below it. A library does not
# get the project root on its include path: it sees its own folder through a link in the build
# tree (floors/<folder>/<folder>), and the folders below through the libraries it links, so an
# include of a folder above it fails to build. FOLDER is the folder the link shows, by default
# the top-level folder the library's CMakeLists.txt is in.
function(pdfq_floor_include target scope)
  cmake_parse_arguments(A "" "FOLDER" "" ${ARGN})
  set(_folder "${A_FOLDER}")
  if(NOT _folder)
    file(RELATIVE_PATH _rel "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REGEX REPLACE "/.*" "" _folder "${_rel}")
  endif()
  string(REPLACE "/" "_" _id "${_folder}")
  set(_root "${PROJECT_BINARY_DIR}/floors/${_id}")
  get_filename_component(_parent "${_root}/${_folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${_parent}")
  if(NOT IS_SYMLINK "${_root}/${_folder}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${_folder}" "${_root}/${_folder}" SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} "${_root}")
  pdfq_refuse_climbing_includes(${target} "${_folder}")
endfunction()

# A quoted include is looked for beside the including file first, so "../<folder>/x.h" would
# reach any folder whatever the include path holds: before the target compiles, its sources
# and the headers of its folder are read, and one such include stops the build.
function(pdfq_refuse_climbing_includes target folder)
  get_target_property(_sources ${target} SOURCES)
  set(_files "")
  if(_sources)
    foreach(_source IN LISTS _sources)
      if(_source MATCHES "\\.(h|cpp)$")
        get_filename_component(_path "${_source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        list(APPEND _files "${_path}")
      endif()
    endforeach()
  endif()
  file(GLOB_RECURSE _headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.h")
  list(APPEND _files ${_headers})
  list(REMOVE_DUPLICATES _files)
  set(_list "${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.txt")
  set(_stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.stamp")
  string(REPLACE ";" "\n" _text "${_files}")
  file(CONFIGURE OUTPUT "${_list}" CONTENT "${_text}\n")
  add_custom_command(OUTPUT "${_stamp}"
    COMMAND "${CMAKE_COMMAND}" -DLIST=${_list} -DSTAMP=${_stamp}
            -P "${PDFQ_CMAKE_DIR}/CheckIncludes.cmake"
    DEPENDS ${_files} "${_list}" "${PDFQ_CMAKE_DIR}/CheckIncludes.cmake"
    COMMENT "Includes of ${target}" VERBATIM)
  add_custom_target(${target}_includes DEPENDS "${_stamp}")
  add_dependencies(${target} ${target}_includes)
endfunction()

# A Qt library of the program: sources from its folder, moc/uic/rcc on.
function(pdfq_qt_library target)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${A_SOURCES})
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
  pdfq_floor_include(${target} PUBLIC)
  target_link_libraries(${target} PUBLIC ${A_LIBS})
endfunction()

# One test executable of GoogleTest cases, registered with ctest. tools/test.sh runs them with
# the lock-and-wait check on (PDFQ_LOCK_WAIT_CHECK, model/zuenginelock.h).
# SANITIZE: the tests also run in the sanitizer build (label "sanitize").
# SERIAL: ctest runs each of them while no other test runs (scripted dialogs whose timing a
# machine loaded by other tests upsets).
function(pdfq_gtest target)
  cmake_parse_arguments(A "SANITIZE;SERIAL" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
  target_link_libraries(${target} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock)
  set(_labels "")
  if(A_SANITIZE)
    set(_labels LABELS sanitize)
    add_dependencies(pdfq_sanitized_tests ${target})
  endif()
  set(_serial "")
  if(A_SERIAL)
    set(_serial RUN_SERIAL TRUE)
  endif()
  # The discovery script reads every variable after the first as a property name of its own
  # (and the labels behind them as its value): the environment gets one variable here, and the
  # lock-and-wait check comes from tools/test.sh, which exports it for the whole run.
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${A_ENV}" ${_labels} ${_serial})
endfunction()

# A libFuzzer target of the fuzz pass (tools/fuzz.sh), built only with PDFQ_FUZZ:
#   pdfq_fuzzer(<name> SOURCES <files> LIBS <libraries>)  makes pdfq_fuzz_<name>
function(pdfq_fuzzer name)
  if(NOT PDFQ_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(pdfq_fuzz_${name} ${A_SOURCES})
  target_link_libraries(pdfq_fuzz_${name} PRIVATE ${A_LIBS})
  target_include_directories(pdfq_fuzz_${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_options(pdfq_fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(pdfq_fuzzers pdfq_fuzz_${name})
endfunction()

# A test program of the PDF layer: compiled like the engine, run with the engine started,
# labelled "pdf" so that the sanitizer build runs it too.
function(pdfq_pdf_gtest target)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE ${A_LIBS} pdfq_engine_test_main pdfq_testpdf
    pdfq_engine GTest::gtest GTest::gmock)
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
  pdfq_no_rtti(${target} PRIVATE)
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 PROPERTIES LABELS pdf)
  add_dependencies(pdfq_sanitized_tests ${target})
endfunction()
