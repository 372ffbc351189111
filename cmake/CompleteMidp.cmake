# The complete MIDP 2.0 toolkit as a build option. Off, the API keeps the forms the built-in
# game needs; on, the layer classes, key states and Graphics extras work as MIDP 2.0 defines.
option(KX_COMPLETE_MIDP "Build the complete MIDP 2.0 game toolkit instead of the minimal forms" OFF)
message(STATUS "Complete MIDP 2.0 toolkit: ${KX_COMPLETE_MIDP}")

# Each form of a class keeps its sources in its own folder; only the chosen one is built.
function(kx_complete_midp_select_sources sources_var)
    if(KX_COMPLETE_MIDP)
        list(FILTER ${sources_var} EXCLUDE REGEX "/midp/.*/inert/")
    else()
        list(FILTER ${sources_var} EXCLUDE REGEX "/midp/.*/complete/")
    endif()
    set(${sources_var} ${${sources_var}} PARENT_SCOPE)
endfunction()

function(kx_complete_midp_wire_host)
    if(KX_COMPLETE_MIDP)
        # Public: every unit that reads MidpConfig.h or the layer headers must see the same form.
        target_compile_definitions(kxemu PUBLIC KX_COMPLETE_MIDP=1)
    endif()
endfunction()
