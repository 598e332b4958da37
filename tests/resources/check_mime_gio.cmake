# cmake -DGIO=<gio> -DFIXTURES=<dir> -P check_mime_gio.cmake
# Run with XDG_DATA_DIRS pointing at the scratch install.
function(content_type file out)
    execute_process(COMMAND ${GIO} info -a standard::content-type ${file}
        OUTPUT_VARIABLE info RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "gio info ${file} failed")
    endif()
    string(REGEX MATCH "standard::content-type: ([^\n]*)" _ "${info}")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

content_type(${FIXTURES}/chart.xml chart)
content_type(${FIXTURES}/plain.xml plain)
message(STATUS "chart.xml: ${chart}; plain.xml: ${plain}")
if(NOT chart STREQUAL "application/x-vok-chart")
    message(FATAL_ERROR "a chart file is seen as '${chart}'")
endif()
if(NOT plain STREQUAL "application/xml")
    message(FATAL_ERROR "a plain XML file is seen as '${plain}'")
endif()
