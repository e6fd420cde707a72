# Compiler warnings and sanitizers shared by every target of the project.
add_library(tarvolo_options INTERFACE)
target_compile_options(tarvolo_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough)
if(TARVOLO_WERROR)
    target_compile_options(tarvolo_options INTERFACE -Werror)
endif()
if(TARVOLO_SANITIZE)
    target_compile_options(tarvolo_options INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(tarvolo_options INTERFACE -fsanitize=address,undefined)
endif()
if(TARVOLO_FUZZ)
    target_compile_options(tarvolo_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
    target_link_options(tarvolo_options INTERFACE -fsanitize=address,undefined)
endif()
