# The fuzz build compiles the tree with clang, which rejects some things GCC accepts (aggregates
# built with parentheses, among others). A GCC build with DV_CLANG_CHECK therefore also runs clang
# over every source with -fsyntax-only, in the units the build compiles, as part of the build: an
# error stops the build as a compile error would. No code is generated, and a stamp with clang's
# dependency list makes each unit checked again only when a file or header it reads changes.
#
#   dv_add_clang_check(<targets...>)   after every target is defined

find_program(DV_CLANG_CXX NAMES clang++-14 clang++)
option(DV_CLANG_CHECK "Check every source with clang -fsyntax-only as part of the build (make test)" OFF)

# Every library and program defined in `dir` and below.
function(dv_targets_below dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(child ${children})
        dv_targets_below(${child} below)
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(dv_add_clang_check)
    if(NOT DV_CLANG_CHECK OR CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        return()
    endif()
    if(NOT DV_CLANG_CXX)
        message(FATAL_ERROR "DV_CLANG_CHECK needs clang++ (scripts/setup-deps.sh installs it)")
    endif()
    dv_targets_below(${CMAKE_SOURCE_DIR} targets)
    # The standard library's headers take a third to a half of clang's time on a file: they are
    # parsed once, into a precompiled header every check starts from.
    set(pch_header ${CMAKE_SOURCE_DIR}/cmake/ClangCheckStandardHeaders.h)
    set(pch ${CMAKE_BINARY_DIR}/clang-check/standard-headers.pch)
    add_custom_command(
        OUTPUT ${pch}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/clang-check
        COMMAND ${DV_CLANG_CXX} -x c++-header -std=c++20 -w ${pch_header} -o ${pch}
        DEPENDS ${pch_header}
        COMMENT "clang check: precompiling the standard headers"
        VERBATIM)
    set(stamps)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        # Targets the build does not make (the benchmarks without DV_BUILD_BENCH) are not checked.
        get_target_property(target_dir ${target} SOURCE_DIR)
        get_property(excluded DIRECTORY ${target_dir} PROPERTY EXCLUDE_FROM_ALL)
        get_target_property(excluded_target ${target} EXCLUDE_FROM_ALL)
        if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" OR excluded OR excluded_target)
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        get_target_property(source_dir ${target} SOURCE_DIR)
        # The target's include directories and definitions, its dependencies' included; of its
        # options only the definitions (the rest are GCC's warnings and the sanitizers).
        # (/usr/include is clang's own system directory: named with -I it breaks #include_next.)
        set(includes "$<REMOVE_DUPLICATES:$<FILTER:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,EXCLUDE,^/usr/include/?$>>")
        set(definitions "$<FILTER:$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>,INCLUDE,.>")
        set(option_definitions "$<FILTER:$<TARGET_PROPERTY:${target},COMPILE_OPTIONS>,INCLUDE,^-D>")
        set(files)
        foreach(source ${sources})
            if(NOT source MATCHES "\\.cpp$")
                continue()
            endif()
            if(NOT IS_ABSOLUTE ${source})
                set(source ${source_dir}/${source})
            endif()
            list(APPEND files ${source})
        endforeach()
        # A target compiled in batches is checked in the same batches: its files were written to
        # share one translation unit, and a batch costs clang little more than one of its files.
        get_target_property(unity ${target} UNITY_BUILD)
        get_target_property(batch ${target} UNITY_BUILD_BATCH_SIZE)
        if(unity AND batch GREATER 0)
            set(batched)
            list(LENGTH files count)
            set(first 0)
            set(index 0)
            while(first LESS count)
                math(EXPR last "${first} + ${batch} - 1")
                if(last GREATER_EQUAL count)
                    math(EXPR last "${count} - 1")
                endif()
                set(text "")
                foreach(i RANGE ${first} ${last})
                    list(GET files ${i} file)
                    string(APPEND text "#include \"${file}\"\n")
                endforeach()
                set(batch_file ${CMAKE_BINARY_DIR}/clang-check/${target}/batch_${index}.cpp)
                file(CONFIGURE OUTPUT ${batch_file} CONTENT "${text}")
                list(APPEND batched ${batch_file})
                math(EXPR first "${last} + 1")
                math(EXPR index "${index} + 1")
            endwhile()
            set(files ${batched})
        endif()
        foreach(source ${files})
            if(source MATCHES "^${CMAKE_BINARY_DIR}/")
                file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR} ${source})
            else()
                file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
            endif()
            set(stamp ${CMAKE_BINARY_DIR}/clang-check/${target}/${relative}.stamp)
            get_filename_component(stamp_dir ${stamp} DIRECTORY)
            # Make, unlike Ninja, makes no folder for an output: clang writes its dependency list there.
            add_custom_command(
                OUTPUT ${stamp}
                COMMAND ${CMAKE_COMMAND} -E make_directory ${stamp_dir}
                COMMAND ${DV_CLANG_CXX} -fsyntax-only -std=c++20 -w -include-pch ${pch}
                        "$<$<BOOL:${includes}>:-I$<JOIN:${includes},;-I>>"
                        "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},;-D>>"
                        "${option_definitions}" -MD -MF ${stamp}.d -MT ${stamp}
                        ${source}
                COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
                DEPENDS ${source} ${pch}
                DEPFILE ${stamp}.d
                COMMENT "clang check ${relative}"
                COMMAND_EXPAND_LISTS VERBATIM)
            list(APPEND stamps ${stamp})
        endforeach()
    endforeach()
    add_custom_target(clang_check ALL DEPENDS ${stamps})
endfunction()
