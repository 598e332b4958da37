# The layer check on small trees: one that keeps the arrows, and the same tree
# with one include against them per case, each of which must make the check
# fail and name the include.
#
#   cmake -DCHECK=<CheckLayers.cmake> -DWORK=<scratch folder> -P LayerCheckTest.cmake
cmake_minimum_required(VERSION 3.25)

# A tree that keeps every arrow: the chart engine over the instruction set, a
# Qt-free face of render that the command line uses beside render's Qt code,
# the hidapi backend in its own folder, and a header included from beside.
set(CLEAN_TREE
    "src/instructions/InstructionSet.h" "#include <array>\n#include <cstdint>\n"
    "src/model/Chart.h" "#pragma once\n#include <vector>\n#include \"instructions/InstructionSet.h\"\n#include \"Records.h\"\n"
    "src/model/Records.h" "#pragma once\n#include <string>\n"
    "src/model/Chart.cpp" "#include \"model/Chart.h\"\n#include <locale.h>\n"
    "src/codegen/Image.cpp" "#include \"model/Chart.h\"\n#include \"instructions/InstructionSet.h\"\n"
    "src/document/File.cpp" "#include <expat.h>\n#include <sys/stat.h>\n#include \"codegen/Image.h\"\n"
    "src/codegen/Image.h" "#pragma once\n"
    "src/robot/Usb.cpp" "#include \"codegen/Image.h\"\n#include <thread>\n"
    "src/robot/hidapi/Backend.cpp" "#include <hidapi/hidapi.h>\n#include <libudev.h>\n#include \"robot/Usb.h\"\n"
    "src/robot/Usb.h" "#pragma once\n"
    "src/sim/Run.cpp" "#include \"instructions/InstructionSet.h\"\n"
    "src/check/Findings.cpp" "#include \"model/Chart.h\"\n"
    "src/render/Face.h" "#pragma once\n#include <string>\n#include \"model/Records.h\"\n"
    "src/render/Face.cpp" "#include \"render/Face.h\"\n#include \"render/Paint.h\"\n"
    "src/render/Paint.h" "#pragma once\n#include <QImage>\n#include <qpainter.h>\n"
    "src/widgets/Button.h" "#pragma once\n#include <QtWidgets/QPushButton>\n"
    "src/simview/Field.h" "#pragma once\n#include \"sim/Run.h\"\n#include \"widgets/Button.h\"\n"
    "src/sim/Run.h" "#pragma once\n"
    "src/editor/WorkArea.h" "#pragma once\n#include <QWidget>\n#include \"render/Paint.h\"\n#include \"document/File.h\"\n"
    "src/document/File.h" "#pragma once\n"
    "src/app/Window.cpp" "#include \"editor/WorkArea.h\"\n#include \"simview/Field.h\"\n#include <unistd.h>\n"
    "src/cli/Main.cpp" "#include <iostream>\n#include \"render/Face.h\"\n#include \"check/Findings.h\"\n#include \"sim/Run.h\"\n"
    "src/check/Findings.h" "#pragma once\n"
)

# name | how many includes the check blames | what it says of the first ("" for
# a tree that passes) | files added to the clean tree, or replacing its files,
# as path and content. A file that reaches Qt through a header is blamed as
# well as the header, so one bad include can be blamed several times.
set(CASES "")
macro(layer_case name blamed expected)
    list(LENGTH CASES n)
    set(CASE_${n}_NAME "${name}")
    set(CASE_${n}_BLAMED "${blamed}")
    set(CASE_${n}_EXPECTED "${expected}")
    set(CASE_${n}_FILES ${ARGN})
    list(APPEND CASES ${n})
endmacro()

layer_case("the clean tree" 0 "")
layer_case("the chart including the window" 4 "src/model/Chart.h: model may not include \"editor/WorkArea.h\""
    "src/model/Chart.h" "#pragma once\n#include \"editor/WorkArea.h\"\n")
layer_case("the chart including code generation" 1 "src/model/Chart.cpp: model may not include \"codegen/Image.h\""
    "src/model/Chart.cpp" "#include \"codegen/Image.h\"\n")
layer_case("the instruction set including the chart" 1 "instructions may not include \"model/Records.h\""
    "src/instructions/InstructionSet.h" "#include \"model/Records.h\"\n")
layer_case("the simulator including the chart" 1 "src/sim/Run.cpp: sim may not include \"model/Chart.h\""
    "src/sim/Run.cpp" "#include \"model/Chart.h\"\n")
layer_case("the robot link including the documents" 1 "robot may not include \"document/File.h\""
    "src/robot/Usb.cpp" "#include \"document/File.h\"\n")
layer_case("render including the documents" 1 "render may not include \"document/File.h\""
    "src/render/Face.cpp" "#include \"document/File.h\"\n")
layer_case("widgets including the editor" 1 "widgets may not include \"editor/WorkArea.h\""
    "src/widgets/Button.cpp" "#include \"editor/WorkArea.h\"\n")
layer_case("a lower-case Qt header in the chart" 1 "src/model/Chart.cpp: Qt in the Qt-free model: <qstring.h>"
    "src/model/Chart.cpp" "#include \"model/Chart.h\"\n#include <qstring.h>\n")
layer_case("a Qt class header in the documents" 1 "Qt in the Qt-free document: <QString>"
    "src/document/File.cpp" "#  include <QString>\n")
layer_case("a Qt module path in the robot link" 1 "Qt in the Qt-free robot: <QtCore/qstring.h>"
    "src/robot/Usb.cpp" "#include <QtCore/qstring.h>\n")
layer_case("a Qt module in code generation" 1 "Qt in the Qt-free codegen: <QtCore>"
    "src/codegen/Image.cpp" "#include <QtCore>\n")
layer_case("a Qt header in quotes in the chart checks" 1 "Qt in the Qt-free check: \"QString\""
    "src/check/Findings.cpp" "#include \"QString\"\n")
layer_case("Qt reached through render's header" 1 "src/cli/Main.cpp: Qt in the Qt-free cli through render/Face.h -> render/Paint.h -> <QImage>"
    "src/render/Face.h" "#pragma once\n#include \"render/Paint.h\"\n")
layer_case("Qt reached through a header beside" 6 "src/model/Chart.cpp: Qt in the Qt-free model through model/Chart.h -> model/Records.h -> <QVector>"
    "src/model/Records.h" "#pragma once\n#include <QVector>\n")
layer_case("a folder without a row" 1 "src/gadgets/Thing.h: its folder has no row in the layer table"
    "src/gadgets/Thing.h" "#pragma once\n")
layer_case("a path that climbs out of the folder" 1 "model may not include \"../editor/WorkArea.h\""
    "src/model/Chart.cpp" "#include \"../editor/WorkArea.h\"\n")
layer_case("an include through a macro" 1 "src/model/Chart.cpp: cannot check '#include VOK_HEADER'"
    "src/model/Chart.cpp" "#include VOK_HEADER\n")
layer_case("hidapi outside its backend" 1 "src/robot/Usb.cpp: robot may not include <hidapi/hidapi.h>"
    "src/robot/Usb.cpp" "#include <hidapi/hidapi.h>\n")
layer_case("a library no row names" 1 "src/document/File.cpp: document may not include <boost/any.hpp>"
    "src/document/File.cpp" "#include <boost/any.hpp>\n")

set(failures "")
foreach(n IN LISTS CASES)
    set(root "${WORK}/case-${n}")
    file(REMOVE_RECURSE "${root}")
    set(files ${CLEAN_TREE} ${CASE_${n}_FILES})
    while(files)
        list(POP_FRONT files path content)
        string(REPLACE "\\n" "\n" content "${content}")
        file(WRITE "${root}/${path}" "${content}")
    endwhile()
    execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${root} -P "${CHECK}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    # CMake wraps long messages; the lines are joined again before looking.
    string(REGEX REPLACE "\n[ \t]*" " " flat "${out}")
    set(expected "${CASE_${n}_EXPECTED}")
    set(name "${CASE_${n}_NAME}")
    if(expected STREQUAL "")
        if(NOT status EQUAL 0)
            list(APPEND failures "${name}: refused\n${out}")
        endif()
    elseif(status EQUAL 0)
        list(APPEND failures "${name}: passed, but should fail with '${expected}'")
    else()
        string(FIND "${flat}" "${expected}" at)
        if(at EQUAL -1)
            list(APPEND failures "${name}: failed without '${expected}'\n${out}")
        endif()
        # Nothing else in the tree is blamed.
        string(REGEX MATCHALL "\n    src/[^\n]*" blamed "${out}")
        list(LENGTH blamed count)
        if(NOT count EQUAL CASE_${n}_BLAMED)
            list(APPEND failures
                 "${name}: ${count} includes blamed, ${CASE_${n}_BLAMED} expected\n${out}")
        endif()
    endif()
endforeach()

list(LENGTH CASES total)
if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
message(STATUS "the layer check held on ${total} trees")
