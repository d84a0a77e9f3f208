# Helpers that give every layer of the tree the same shape: one library per directory, sources
# found by glob so a new file needs no CMake edit, our own warnings as errors.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(DV_ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(DV_CRYPTO REQUIRED IMPORTED_TARGET libcrypto)
pkg_check_modules(DV_CAIRO REQUIRED IMPORTED_TARGET cairo pangocairo pango fontconfig)
pkg_check_modules(DV_SDL REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(DV_JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(DV_PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(DV_EXIF REQUIRED IMPORTED_TARGET libexif)
pkg_check_modules(DV_MINIZIP REQUIRED IMPORTED_TARGET minizip zlib)
pkg_check_modules(DV_CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(DV_SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(DV_PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
find_package(nlohmann_json 3.11 REQUIRED)

# GCC 12 at -O2 reports false overlaps and overflows in inlined std::string and std::vector copies
# (-Wrestrict, GCC bug 105329; -Wstringop-overflow on vector inserts), and, where a unit of several
# files inlines more, strings in an std::optional "maybe used uninitialized" (GCC bug 105562): keep
# them visible, not fatal.
set(DV_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers -Wno-error=restrict
    -Wno-error=stringop-overflow -Wno-error=maybe-uninitialized)
# Clang builds only the fuzz targets: the warning set is tuned for GCC, so clang's warnings show
# without stopping the build.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(DV_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)
endif()

# Sources are compiled a batch at a time: most of a file's compile is the headers it shares with
# its neighbours. A batch is one translation unit, so names at file scope are unique within each
# library and test program (a whole one compiles as one unit with DV_UNITY_BATCH 0).
option(DV_UNITY_BUILD "Compile the libraries and test programs in batches of files" ON)
set(DV_UNITY_BATCH 8 CACHE STRING "Files per batch (0: a whole library or program in one)")

# dv_add_library(NAME DIR dir DEPS targets... PRIVATE_DEPS targets...): every .cpp below DIR (but in
# subfolders that are libraries of their own), public include root at the top of the tree so
# includes read "platform/core/Error.h", "model/store/PStore.h". DEPS are what the library's headers
# include (its users may include them too); PRIVATE_DEPS what only its sources include. The CTest
# "headless_layers" holds every library's includes to these (see DvLayers.cmake).
function(dv_add_library name)
    cmake_parse_arguments(ARG "" "DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
    if(NOT ARG_DIR)
        set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
    # A subfolder with a CMakeLists.txt of its own is a library of its own.
    file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${ARG_DIR}/*/CMakeLists.txt)
    foreach(list_file ${nested})
        get_filename_component(folder ${list_file} DIRECTORY)
        list(FILTER sources EXCLUDE REGEX "^${folder}/")
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_compile_options(${name} PRIVATE ${DV_WARNINGS})
        set_target_properties(${name} PROPERTIES UNITY_BUILD ${DV_UNITY_BUILD}
            UNITY_BUILD_BATCH_SIZE ${DV_UNITY_BATCH})
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
    endif()
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${ARG_DIR})
    set_target_properties(${name} PROPERTIES DV_FOLDER ${folder} DV_DEPS "${ARG_DEPS}"
        DV_PRIVATE_DEPS "${ARG_PRIVATE_DEPS}")
    set_property(GLOBAL APPEND PROPERTY DV_LIBRARIES ${name})
    add_library(dv::${name} ALIAS ${name})
endfunction()
