# Fuzz targets. Each is one source file that defines LLVMFuzzerTestOneInput, with its seed corpus
# (and every input that once made it fail) in tests/data/fuzz/<name>.
#
#   dv_add_fuzz_target(<name> SOURCES <files...> LIBS <libraries...>)
#
# With DV_FUZZ (clang only) it becomes a libFuzzer program fuzz_<name> in <build>/fuzzers, which
# `make fuzz` runs for a set time. Otherwise, in every build with tests, the same source is linked to
# a driver that replays the corpus, and the CTest "fuzz_replay_<name>" (label "fuzz") runs it: every
# input that ever failed stays a test of `make test`, without clang.
set(DV_FUZZ_CORPUS_DIR ${CMAKE_SOURCE_DIR}/tests/data/fuzz)
if(DV_FUZZ)
    add_custom_target(dv_fuzzers)
endif()

function(dv_add_fuzz_target name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    if(DV_FUZZ)
        add_executable(fuzz_${name} ${ARG_SOURCES})
        target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
        set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
        add_dependencies(dv_fuzzers fuzz_${name})
    elseif(DV_BUILD_TESTS)
        add_executable(fuzz_${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/ReplayMain.cpp)
        target_compile_options(fuzz_${name} PRIVATE ${DV_WARNINGS})
        add_test(NAME fuzz_replay_${name} COMMAND fuzz_${name} ${DV_FUZZ_CORPUS_DIR}/${name})
        set_tests_properties(fuzz_replay_${name} PROPERTIES LABELS "fuzz" ENVIRONMENT "TZ=UTC")
    else()
        return()
    endif()
    target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
endfunction()
