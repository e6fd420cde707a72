# The Debian libraries the project builds on (tools/install-deps.sh installs them). The
# browser build has its own (tools/build-web.sh builds them).
if(EMSCRIPTEN)
    include(${CMAKE_CURRENT_LIST_DIR}/TarvoloWebDependencies.cmake)
    return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED)
find_package(pugixml REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
# ALSA, which SDL's audio loads: only to keep its own error printing off the terminal.
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
# Inflates the PNG sheets at start-up (engine/render/Image.cpp); zlib took a third of it.
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
if(TARVOLO_TESTS)
    find_package(GTest REQUIRED)
    # Loopback HTTP server for the HTTP client's tests (Debian ships it as a compiled library).
    pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
    include(GoogleTest)
endif()
if(TARVOLO_BENCHMARKS)
    find_package(benchmark REQUIRED)
endif()
# jni.h: the library speaks JNI to the app's Java side. On the desktop the header comes from
# the JDK (the library links no JVM; only the bridge's own test does); the NDK has its own.
if(NOT ANDROID)
    set(TARVOLO_JDK_HOME /usr/lib/jvm/java-17-openjdk-amd64 CACHE PATH "The JDK whose jni.h and JVM are used")
    find_path(TARVOLO_JNI_INCLUDE_DIR jni.h HINTS ${TARVOLO_JDK_HOME}/include REQUIRED NO_DEFAULT_PATH)
    find_path(TARVOLO_JNI_MD_INCLUDE_DIR jni_md.h HINTS ${TARVOLO_JNI_INCLUDE_DIR}/linux REQUIRED NO_DEFAULT_PATH)
endif()

# Generators that the build runs (gbkgen, configgen) are built with it.
function(tarvolo_host_tool name)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tools/${name} ${CMAKE_BINARY_DIR}/tools/${name})
endfunction()
