# The host's drawn menu bar: Dear ImGui (libimgui-dev) with its SDL2 and SDL_Renderer backends,
# which Debian ships only as example sources, compiled here into the host library.
#
# KX_MENU_BAR decides whether the host attaches the bar to its window (Config::KXEmuMenuBar).
# The bar's code is compiled whenever Dear ImGui is found, so its tests run in every build
# that can run them; with the option off the host never attaches it and looks exactly as
# before.
option(KX_MENU_BAR "Attach the drawn menu bar to the host window (needs libimgui-dev)" OFF)

set(KX_IMGUI_BACKENDS_DIR "/usr/share/doc/libimgui-dev/examples/backends"
    CACHE PATH "Folder holding imgui_impl_sdl.cpp and imgui_impl_sdlrenderer.cpp")

pkg_check_modules(IMGUI IMPORTED_TARGET imgui)
set(_kx_imgui_backend_sources
    ${KX_IMGUI_BACKENDS_DIR}/imgui_impl_sdl.cpp
    ${KX_IMGUI_BACKENDS_DIR}/imgui_impl_sdlrenderer.cpp)
set(KX_HAVE_IMGUI ON)
if(NOT IMGUI_FOUND)
    set(KX_HAVE_IMGUI OFF)
    set(_kx_imgui_missing "Dear ImGui (pkg-config module 'imgui', Debian package libimgui-dev)")
else()
    foreach(source ${_kx_imgui_backend_sources})
        if(NOT EXISTS ${source})
            set(KX_HAVE_IMGUI OFF)
            set(_kx_imgui_missing "the Dear ImGui backend source ${source} (Debian package "
                                  "libimgui-dev ships it; or set KX_IMGUI_BACKENDS_DIR)")
        endif()
    endforeach()
endif()

if(NOT KX_HAVE_IMGUI)
    if(KX_MENU_BAR)
        message(FATAL_ERROR "KX_MENU_BAR is ON but ${_kx_imgui_missing} is missing. "
                            "Install libimgui-dev or configure with -DKX_MENU_BAR=OFF.")
    endif()
    message(STATUS "Menu bar: not built (${_kx_imgui_missing} not found)")
    # The glob of src/ picks the view up; without Dear ImGui it is left out of the build.
    set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/window/ImGuiMenuBar.cpp
        PROPERTIES HEADER_FILE_ONLY ON)
else()
    message(STATUS "Menu bar: built with Dear ImGui ${IMGUI_VERSION}; attached: ${KX_MENU_BAR}")
    find_path(KX_IMGUI_BACKEND_HEADERS imgui_impl_sdl.h PATH_SUFFIXES imgui/backends
        HINTS ${IMGUI_INCLUDE_DIRS} REQUIRED)
endif()

# The host library is defined after this file is read: wire it up once it exists.
function(kx_menu_bar_wire_host)
    if(KX_HAVE_IMGUI)
        # The backends go into the host library itself (Dear ImGui is linked by file, as the
        # installed package has no target for it). Third-party example code: built as shipped,
        # without our warning flags.
        target_sources(kxemu PRIVATE ${_kx_imgui_backend_sources})
        set_source_files_properties(${_kx_imgui_backend_sources} PROPERTIES COMPILE_OPTIONS -w)
        target_include_directories(kxemu SYSTEM PRIVATE
            ${IMGUI_INCLUDE_DIRS} ${KX_IMGUI_BACKEND_HEADERS})
        target_link_libraries(kxemu PRIVATE ${IMGUI_LINK_LIBRARIES})
        target_compile_definitions(kxemu PRIVATE KX_HAVE_IMGUI=1)
    endif()
    if(KX_MENU_BAR)
        # Public: every unit that reads Config.h must see the same value.
        target_compile_definitions(kxemu PUBLIC KX_MENU_BAR=1)
    endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kx_menu_bar_wire_host)
