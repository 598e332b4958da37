# vok_qt_tests(LIBRARIES <libs...>): one Qt Test program per *_test.cpp of the
# calling folder, run by CTest on the offscreen platform. Each program is a
# test named <folder>.<file name>.
function(vok_qt_tests)
    cmake_parse_arguments(ARG "" "" "LIBRARIES" ${ARGN})
    find_package(Qt6 REQUIRED COMPONENTS Test Widgets)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    foreach(source ${sources})
        get_filename_component(name ${source} NAME_WE)
        set(target vok_${folder}_${name})
        add_executable(${target} ${source})
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
        target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} Qt6::Test Qt6::Widgets)
        target_compile_definitions(${target} PRIVATE VOK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
        vok_warnings(${target})
        add_test(NAME ${folder}.${name} COMMAND ${target})
        set_tests_properties(${folder}.${name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
            TIMEOUT 300)
    endforeach()
endfunction()
