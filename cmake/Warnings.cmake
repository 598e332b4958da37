# Every target of ours builds with the same strict warnings; third-party
# headers come in as system includes and stay quiet. With VOK_WERROR a
# warning in our code fails the build (the test script turns it on, so a new
# warning cannot land unseen).
option(VOK_WERROR "Treat warnings in the project's own code as errors" OFF)

function(vok_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
    if(VOK_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
