# The include rules that include paths alone cannot enforce.
#
# No file of the library climbs out of its folder with a relative include ("../"): the
# include roots of the layers are what keeps each layer from the ones above it, and a relative
# path would go round them.
#
# Every engine folder includes only its own headers and those of the folders below it:
#   base -> services -> render -> core -> scene, actions -> director -> host
# scene and actions sit side by side (nodes run actions, actions move nodes). Their sources,
# not their headers, may also include the Director: it is where a node finds the scheduler,
# the action manager and the window size of the frame it belongs to.
# Usage: cmake -DSOURCE_DIR=<project root> -P CheckIncludes.cmake
cmake_minimum_required(VERSION 3.25)
set(ENGINE_DIR ${SOURCE_DIR}/engine)
set(folders base services render core scene actions director host)
set(allowed_base base)
set(allowed_services base services)
set(allowed_render base services render)
set(allowed_core base services render core)
set(allowed_scene base services render core scene actions)
set(allowed_actions ${allowed_scene})
set(allowed_director ${allowed_scene} director)
set(allowed_host ${allowed_director} host)
set(source_extra_scene director)
set(source_extra_actions director)

set(failures "")
file(GLOB_RECURSE library_files ${SOURCE_DIR}/engine/*.h ${SOURCE_DIR}/engine/*.cpp
     ${SOURCE_DIR}/morvane_lib/*.h ${SOURCE_DIR}/morvane_lib/*.cpp ${SOURCE_DIR}/game/*.h
     ${SOURCE_DIR}/game/*.cpp)
foreach(file IN LISTS library_files)
    file(STRINGS ${file} climbs REGEX "^#include \"\\.\\./")
    if(climbs)
        file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
        list(APPEND failures "${rel} includes by a relative path out of its folder")
    endif()
endforeach()

file(GLOB present LIST_DIRECTORIES true RELATIVE ${ENGINE_DIR} ${ENGINE_DIR}/*)
foreach(entry IN LISTS present)
    if(IS_DIRECTORY ${ENGINE_DIR}/${entry} AND NOT entry IN_LIST folders)
        list(APPEND failures "engine/${entry}/ has no place in the order (add it to this script)")
    endif()
endforeach()

foreach(folder IN LISTS folders)
    file(GLOB files ${ENGINE_DIR}/${folder}/*.h ${ENGINE_DIR}/${folder}/*.cpp)
    foreach(file IN LISTS files)
        set(allowed ${allowed_${folder}})
        if(file MATCHES "\\.cpp$")
            list(APPEND allowed ${source_extra_${folder}})
        endif()
        file(STRINGS ${file} includes REGEX "^#include \"engine/")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^#include \"engine/([^/]+)/.*" "\\1" included ${line})
            if(NOT included IN_LIST allowed)
                file(RELATIVE_PATH rel ${ENGINE_DIR} ${file})
                list(APPEND failures "engine/${rel} includes engine/${included}/")
            endif()
        endforeach()
    endforeach()
endforeach()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "includes against the layer rules:\n  ${text}")
endif()
