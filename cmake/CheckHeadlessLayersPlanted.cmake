# Run by the CTest "headless_layers_planted" (see DvLayers.cmake): the layer check must refuse
# includes that reach a forbidden header by a detour (a path with "..", angle brackets, a folder
# that walks back out of itself) and those of the tools, tests, benchmarks, fuzz targets and the
# program, in .hpp and .inl files too, while it lets the allowed ones pass. It writes a small tree
# of the files involved (empty headers where a planted file points) and runs the check over it,
# with the report of the configured build: once with the allowed includes alone, which must pass,
# and once with the forbidden ones planted beside them, each of which the failure must name.
#
#   cmake -DREPORT=<build>/headless-layers.txt -DCHECK=<tree>/cmake/CheckHeadlessLayers.cmake
#         -DWORK_DIR=<scratch folder> -P CheckHeadlessLayersPlanted.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${REPORT} report REGEX "^target ")
set(have_benchmarks FALSE)
if(report MATCHES "(^|;)target bench_")
    set(have_benchmarks TRUE)
endif()

# Headers the planted and allowed files point at: their folders give them their owners.
set(headers app/AppDelegate.h model/account/DAccount.h model/store/PStore.h platform/core/Bundle.h platform/ui/View.h
    editing/EditDocumentViewController.h viewing/DocumentsViewController.h tests/support/FileTestSupport.h
    tests/support/ui/HostHarness.h tools/drill/DrillRunner.h tools/sample_documents/CameraPhoto.h)

# file|include: allowed, each reaching what its library or program links.
set(allowed
    "model/store/AllowedStore.cpp|#include \"../account/DAccount.h\""
    "model/store/AllowedStore.cpp|#include <platform/core/Bundle.h>"
    "tests/model/store/AllowedTest.cpp|#include \"model/store/PStore.h\""
    "tests/model/store/AllowedTest.cpp|#include \"support/FileTestSupport.h\""
    "fuzz/AllowedInput.hpp|#include \"model/account/DAccount.h\""
    "tools/drill/AllowedAudit.inl|#include \"model/account/DAccount.h\"")
# file|include: forbidden, each to be named by the check.
set(planted
    "model/store/PlantedStore.cpp|#include \"../../app/AppDelegate.h\""
    "templates/packages/PlantedArchive.cpp|#include <model/account/DAccount.h>"
    "platform/core/PlantedCore.h|#include \"platform/core/../ui/View.h\""
    "tests/model/store/PlantedTest.cpp|#include \"editing/EditDocumentViewController.h\""
    "fuzz/PlantedInput.hpp|#include \"platform/ui/View.h\""
    "tools/drill/PlantedAudit.inl|#include \"viewing/DocumentsViewController.h\""
    "program/PlantedShow.cpp|#include \"support/ui/HostHarness.h\"")
if(have_benchmarks)
    list(APPEND allowed "bench/AllowedBench.h|#include \"tools/sample_documents/CameraPhoto.h\"")
    list(APPEND planted "bench/PlantedBench.h|#include \"tools/drill/DrillRunner.h\"")
endif()

function(write_tree folder entries)
    file(REMOVE_RECURSE ${folder})
    foreach(header ${headers})
        file(WRITE ${folder}/${header} "#pragma once\n")
    endforeach()
    foreach(entry ${entries})
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 path)
        list(GET parts 1 include)
        file(APPEND ${folder}/${path} "${include}\n")
    endforeach()
endfunction()

function(run_check folder out_result out_text)
    execute_process(COMMAND ${CMAKE_COMMAND} -DREPORT=${REPORT} -DSOURCE_DIR=${folder} -P ${CHECK}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    # The check's message is wrapped at spaces: one line again.
    string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
    set(${out_result} ${result} PARENT_SCOPE)
    set(${out_text} "${output}" PARENT_SCOPE)
endfunction()

set(failures "")
write_tree(${WORK_DIR}/allowed "${allowed}")
run_check(${WORK_DIR}/allowed result output)
if(NOT result EQUAL 0)
    string(APPEND failures "The allowed includes alone fail the check: ${output}\n")
endif()

write_tree(${WORK_DIR}/planted "${allowed};${planted}")
run_check(${WORK_DIR}/planted result output)
if(result EQUAL 0)
    string(APPEND failures "The check passes a tree with forbidden includes planted: ${output}\n")
endif()
foreach(entry ${planted})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 path)
    list(GET parts 1 include)
    string(FIND "${output}" "${path}: ${include}" at)
    if(at EQUAL -1)
        string(APPEND failures "Not named: ${path}: ${include}\n")
    endif()
endforeach()
foreach(entry ${allowed})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 path)
    string(FIND "${output}" "${path}:" at)
    if(NOT at EQUAL -1)
        string(APPEND failures "Named though allowed: ${path}\n")
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "${failures}The check said: ${output}")
endif()
list(LENGTH planted count)
message(STATUS "The layer check names each of ${count} planted includes and passes the allowed ones")
