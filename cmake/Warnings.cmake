# Every target of ours builds with the same strict warnings; third-party
# headers come in as system includes and stay quiet.
function(vok_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
endfunction()
