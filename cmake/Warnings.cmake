# Every target of ours builds with the same strict warnings; third-party
# headers come in as system includes and stay quiet. With VOK_WERROR a
# warning in our code fails the build (the test script turns it on, so a new
# warning cannot land unseen).
option(VOK_WERROR "Treat warnings in the project's own code as errors" OFF)

function(vok_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
    # GCC 12 at -O3 warns of overlapping copies, of absurd sizes, whenever a
    # one-character literal is assigned to a std::string (GCC bug 105329,
    # mended in GCC 13); there is no such copy.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(VOK_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
