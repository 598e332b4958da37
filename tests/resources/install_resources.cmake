# cmake -DBUILD_DIR=<build> -DPREFIX=<scratch> -P install_resources.cmake
#
# Installs the resources component into PREFIX and builds the MIME database
# there the way a system install into /usr ends up: the system's own MIME
# packages and ours in one database, so application/xml and the chart type
# compete as they do on a desktop.
file(REMOVE_RECURSE ${PREFIX})
execute_process(
    COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --component vok_resources
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(packages ${PREFIX}/share/mime/packages)
if(NOT EXISTS ${packages}/vok-chart.xml)
    message(FATAL_ERROR "the chart MIME type was not installed into ${packages}")
endif()
file(GLOB system_packages /usr/share/mime/packages/*.xml)
if(NOT system_packages)
    message(FATAL_ERROR "no shared-mime-info packages in /usr/share/mime/packages (package shared-mime-info)")
endif()
file(COPY ${system_packages} DESTINATION ${packages})

find_program(UPDATE_MIME_DATABASE update-mime-database REQUIRED)
execute_process(COMMAND ${UPDATE_MIME_DATABASE} ${PREFIX}/share/mime
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "update-mime-database failed: ${errors}")
endif()
