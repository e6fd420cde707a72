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
    # Undefined behaviour stops the run like a crash, so a fuzz run cannot pass over it. Float
    # to integer conversions out of range (a number from a file read as a count) are named
    # explicitly: that is the fault the readers of resource numbers must not have.
    target_compile_options(tarvolo_options INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow
        -fno-sanitize-recover=undefined,float-cast-overflow)
    target_link_options(tarvolo_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()
