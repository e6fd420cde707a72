# The browser build's libraries: zlib, libpng, pugixml and FreeType from Debian's sources,
# compiled with emcc by tools/build-web.sh into TARVOLO_WEB_DEPS, as the targets the desktop
# build gets from find_package and pkg-config. Threads, curl, SDL, EGL and fontconfig have no
# part in it (the browser host, fetch and WebGL stand in for them).
set(TARVOLO_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where tools/build-web.sh installed the browser build's libraries")
# The native build whose generators (gbkgen, configgen) run and whose resources are packed.
set(TARVOLO_HOST_BUILD "${PROJECT_SOURCE_DIR}/build/ci" CACHE PATH
    "Native build tree with the host tools and the resources")

function(tarvolo_web_library target file)
    add_library(${target} STATIC IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES
        IMPORTED_LOCATION ${TARVOLO_WEB_DEPS}/lib/${file}
        INTERFACE_INCLUDE_DIRECTORIES "${TARVOLO_WEB_DEPS}/include;${ARGN}")
endfunction()
if(NOT EXISTS ${TARVOLO_WEB_DEPS}/lib/libpng.a)
    message(FATAL_ERROR "no browser libraries in ${TARVOLO_WEB_DEPS}: run tools/build-web.sh")
endif()
tarvolo_web_library(ZLIB::ZLIB libz.a)
tarvolo_web_library(PNG::PNG libpng.a)
set_property(TARGET PNG::PNG PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
tarvolo_web_library(pugixml::pugixml libpugixml.a)
tarvolo_web_library(PkgConfig::FREETYPE libfreetype.a ${TARVOLO_WEB_DEPS}/include/freetype2)
set_property(TARGET PkgConfig::FREETYPE PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)

# The in-house library's JNI bridge compiles against the JDK's jni.h here too; nothing of the
# JVM is linked.
set(TARVOLO_JDK_HOME /usr/lib/jvm/java-17-openjdk-amd64 CACHE PATH "The JDK whose jni.h is used")
set(TARVOLO_JNI_INCLUDE_DIR ${TARVOLO_JDK_HOME}/include)
set(TARVOLO_JNI_MD_INCLUDE_DIR ${TARVOLO_JDK_HOME}/include/linux)

# The generators run on the build machine: they are the native build's.
function(tarvolo_host_tool name)
    add_executable(${name} IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES
        IMPORTED_LOCATION ${TARVOLO_HOST_BUILD}/tools/${name}/${name})
endfunction()
