# Installation of the host for games built outside this tree (included by the top-level
# CMakeLists.txt after the targets exist). `cmake --install <build> --prefix <dir>` puts:
#   lib/libkxemu.a, include/kxemu/...       the host library and the API headers
#   bin/kx_embed                            the resource packager
#   bin/korvexemu                           the host with the built-in game
#   bin/kx-m3gwrite                         the M3G scene file writer
#   share/kxemu/KorvexEmuFonts/...          the handset bitmap fonts
#   lib/cmake/kxemu/kxemuConfig.cmake ...   the package: find_package(kxemu) gives the target
#                                           kxemu::kxemu and the functions below
# A porter's CMakeLists.txt then needs only:
#   find_package(kxemu REQUIRED)
#   add_executable(mygame main.cpp MyMIDlet.cpp)
#   target_link_libraries(mygame PRIVATE kxemu::kxemu)
#   kxemu_add_resources(mygame ${CMAKE_CURRENT_SOURCE_DIR}/res)   # the game's res/ folder
#   kxemu_add_fonts(mygame)                                       # fonts beside the executable
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KX_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/kxemu)

install(TARGETS kxemu kx_embed EXPORT kxemuTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS korvexemu RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Only the compiled-in game's folder stays out: a bare PATTERN "game" would also drop the API's
# own game packages (midp/lcdui/game, vendor/siemens/game).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kxemu
    FILES_MATCHING PATTERN "*.h"
    # The compiled-in game is not part of the host; helpers of the implementation (private/
    # folders: platform back ends and their libraries' headers) are not its API.
    REGEX "/src/game$" EXCLUDE
    REGEX "/private$" EXCLUDE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/fonts/KorvexEmuFonts
    DESTINATION ${CMAKE_INSTALL_DATADIR}/kxemu)
install(EXPORT kxemuTargets NAMESPACE kxemu:: DESTINATION ${KX_INSTALL_CMAKEDIR})

# The package file: it finds the platform libraries the static host library links with (the
# same Debian packages the host was built with), then loads the exported targets.
set(KX_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/kxemuConfig.cmake)
file(CONFIGURE OUTPUT ${KX_CONFIG_FILE} @ONLY CONTENT [=[
# kxemu: the KorvexEmu host library for J2ME games ported to C++.
include(CMakeFindDependencyMacro)
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_dependency(Threads)
find_dependency(ZLIB)
find_dependency(OpenGL COMPONENTS OpenGL)
find_dependency(PkgConfig)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)

include("${CMAKE_CURRENT_LIST_DIR}/kxemuTargets.cmake")

get_filename_component(KXEMU_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(KXEMU_FONTS_DIR "${KXEMU_PREFIX}/@CMAKE_INSTALL_DATADIR@/kxemu/KorvexEmuFonts")

# kxemu_add_resources(<target> <folder>): compiles every file under <folder> into <target> as
# a packaged resource, named by its path inside the folder ("img/a.png"), as the files of a
# MIDlet's archive. <target> must be an executable (or object library linked into one
# directly), so the resources' registrations are kept.
function(kxemu_add_resources target folder)
    get_filename_component(folder "${folder}" ABSOLUTE)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS "${folder}/*")
    set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp")
    add_custom_command(OUTPUT "${out}"
        COMMAND kxemu::kx_embed "${out}" "${folder}" ${files}
        DEPENDS ${files}
        COMMENT "Packaging resources of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE "${out}")
endfunction()

# kxemu_add_fonts(<target>): copies the handset fonts beside <target>'s executable; the host
# reads them from "KorvexEmuFonts/" in the working directory.
function(kxemu_add_fonts target)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -E copy_directory "${KXEMU_FONTS_DIR}"
            "$<TARGET_FILE_DIR:${target}>/KorvexEmuFonts"
        VERBATIM)
endfunction()
]=])
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/kxemuConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${KX_CONFIG_FILE} ${CMAKE_CURRENT_BINARY_DIR}/kxemuConfigVersion.cmake
    DESTINATION ${KX_INSTALL_CMAKEDIR})
