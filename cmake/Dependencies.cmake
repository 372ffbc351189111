# Platform components, all from Debian packages (see README).
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
find_library(GLU_LIBRARY GLU REQUIRED)

set(KX_PLATFORM_LIBS
    PkgConfig::SDL2 PkgConfig::FLUIDSYNTH PkgConfig::MPG123 PkgConfig::FREETYPE
    PkgConfig::LIBDEFLATE ZLIB::ZLIB OpenGL::GL ${GLU_LIBRARY})
set(KX_SOUNDFONT "/usr/share/sounds/sf2/TimGM6mb.sf2" CACHE FILEPATH "General MIDI sound font")
set(KX_SYSTEM_FONT "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
    CACHE FILEPATH "Fallback desktop font")
include_directories(SYSTEM ${STB_INCLUDE_DIR})
