# kx_embed_resources(<target> <folder>): compiles every file under <folder> into <target> as a
# packaged resource, named by its path relative to <folder> ("img/fish.png"). The host finds
# them through kxemu::Resources, the way a MIDlet finds files in its archive.
add_executable(kx_embed ${CMAKE_CURRENT_LIST_DIR}/../tools/embed_resources.cpp)
set_target_properties(kx_embed PROPERTIES CXX_STANDARD 20)

function(kx_embed_resources target folder)
    get_filename_component(folder ${folder} ABSOLUTE)
    get_filename_component(tag ${folder} NAME)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*)
    # One generated file per folder, so a target may package several folders.
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${tag}_resources.cpp)
    add_custom_command(OUTPUT ${out}
        COMMAND kx_embed ${out} ${folder} ${files}
        DEPENDS kx_embed ${files}
        COMMENT "Packaging resources of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${out})
endfunction()
