# The arrows between the folders of src/, checked on every #include.
#
#   cmake -DROOT=<tree> -P cmake/CheckLayers.cmake
#
# Every library exports src/ as its include root, so the compiler lets any
# file include any header; this table is what keeps the arrows of
# docs/ARCHITECTURE.md pointing one way. Each row names a folder of src/ and
# everything its files may include: the project folders (written "model/",
# reached as "model/...") and groups of outside headers (written <std>). A
# folder may include what its arrows reach, directly or through others, so
# each row lists the whole reach. A file belongs to the row of the longest
# folder that holds it; a file in a folder without a row is an error, so a new
# folder is fenced the day it appears.
#
# A row without <qt> is Qt-free: no Qt header however it is spelt (<QString>,
# <qstring.h>, <QtCore/qstring.h>, "QString"), and none through a header of
# another folder that it includes (cli reaches render's Qt-free faces only).
#
# Exits non-zero and lists every include against the table.

cmake_minimum_required(VERSION 3.25)

set(LAYER_TABLE
    # folder           may include
    "instructions      <std>"
    "model             model/ instructions/ <std> <posix>"
    "codegen           codegen/ model/ instructions/ <std>"
    "document          document/ codegen/ model/ instructions/ <std> <posix> <expat>"
    "robot             robot/ codegen/ model/ instructions/ <std> <posix>"
    "robot/hidapi      robot/ codegen/ model/ instructions/ <std> <posix> <hidapi> <udev>"
    "sim               sim/ instructions/ <std> <expat> <png>"
    "check             check/ codegen/ model/ instructions/ <std>"
    "render            render/ sim/ codegen/ model/ instructions/ <std> <posix> <png> <qt>"
    "widgets           widgets/ <std> <qt>"
    "simview           simview/ render/ sim/ widgets/ instructions/ <std> <qt>"
    "editor            editor/ widgets/ document/ robot/ render/ codegen/ model/ instructions/ <std> <posix> <qt>"
    "app               app/ simview/ sim/ check/ editor/ widgets/ document/ robot/ render/ codegen/ model/ instructions/ <std> <posix> <qt>"
    "cli               cli/ sim/ check/ document/ robot/ render/ codegen/ model/ instructions/ <std> <posix>"
)

# The groups of outside headers, as regular expressions on the include's
# target with its brackets.
set(GROUP_std "^<(algorithm|any|array|atomic|barrier|bit|bitset|cassert|cctype|cerrno|cfenv|cfloat|charconv|chrono|cinttypes|climits|clocale|cmath|codecvt|compare|complex|concepts|condition_variable|coroutine|csetjmp|csignal|cstdarg|cstddef|cstdint|cstdio|cstdlib|cstring|ctime|cuchar|cwchar|cwctype|deque|exception|execution|filesystem|format|forward_list|fstream|functional|future|initializer_list|iomanip|ios|iosfwd|iostream|istream|iterator|latch|limits|list|locale|map|memory|memory_resource|mutex|new|numbers|numeric|optional|ostream|queue|random|ranges|ratio|regex|scoped_allocator|semaphore|set|shared_mutex|source_location|span|sstream|stack|stdexcept|stop_token|streambuf|string|string_view|syncstream|system_error|thread|tuple|type_traits|typeindex|typeinfo|unordered_map|unordered_set|utility|valarray|variant|vector|version)>$")
set(GROUP_posix "^<(sys/[a-z_/]+\\.h|unistd\\.h|fcntl\\.h|dirent\\.h|locale\\.h|errno\\.h|signal\\.h|poll\\.h|pthread\\.h|pwd\\.h)>$")
set(GROUP_expat "^<expat\\.h>$")
set(GROUP_png "^<png\\.h>$")
set(GROUP_hidapi "^<hidapi/hidapi\\.h>$")
set(GROUP_udev "^<libudev\\.h>$")
# Qt's class headers (<QString>), module headers and paths (<QtCore>,
# <QtCore/qstring.h>) and its lower-case file names (<qstring.h>), in either
# kind of brackets.
set(GROUP_qt "^[<\"](Q[A-Za-z0-9_]*(/[^>\"]*)?|q[a-z0-9_]*\\.h)[>\"]$")

if(NOT ROOT OR NOT IS_DIRECTORY "${ROOT}/src")
    message(FATAL_ERROR "CheckLayers: ROOT must name a tree with a src folder (got '${ROOT}')")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
set(SRC "${ROOT}/src")

# --- the table --------------------------------------------------------------------
set(FOLDERS "")
foreach(row IN LISTS LAYER_TABLE)
    string(REGEX REPLACE "[ \t]+" ";" cells "${row}")
    list(POP_FRONT cells folder)
    foreach(cell IN LISTS cells)
        if(cell MATCHES "^<(.*)>$")
            if(NOT DEFINED "GROUP_${CMAKE_MATCH_1}")
                message(FATAL_ERROR "CheckLayers: the row of ${folder} names no group ${cell}")
            endif()
        elseif(NOT cell MATCHES "^[a-z_]+/$")
            message(FATAL_ERROR "CheckLayers: the row of ${folder} has '${cell}', neither a folder nor a group")
        endif()
    endforeach()
    list(APPEND FOLDERS "${folder}")
    set(ALLOWED_${folder} "${cells}")
endforeach()
# Longest folder first, so that robot/hidapi wins over robot.
list(SORT FOLDERS COMPARE STRING ORDER DESCENDING)

# The row of a file (a path below src/), or empty.
function(row_of relative out)
    set(found "")
    foreach(folder IN LISTS FOLDERS)
        string(LENGTH "${folder}/" n)
        string(SUBSTRING "${relative}" 0 ${n} head)
        if(head STREQUAL "${folder}/")
            set(found "${folder}")
            break()
        endif()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The include targets of a file, with their brackets, one per #include line;
# a line whose target is neither <...> nor "..." gives "?<line>".
function(includes_of file out)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
    set(targets "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*(<[^>]+>|\"[^\"]+\")")
            list(APPEND targets "${CMAKE_MATCH_1}")
        else()
            string(STRIP "${line}" line)
            list(APPEND targets "?${line}")
        endif()
    endforeach()
    set(${out} "${targets}" PARENT_SCOPE)
endfunction()

# The file below src/ that a quoted include names, or empty: from the root
# of src/ ("model/Chart.h") or beside the including file ("Chart.h").
function(resolve target including out)
    string(REGEX REPLACE "^\"(.*)\"$" "\\1" path "${target}")
    set(found "")
    if(NOT path MATCHES "(^|/)\\.\\.(/|$)")
        get_filename_component(dir "${including}" DIRECTORY)
        if(EXISTS "${SRC}/${path}" AND NOT IS_DIRECTORY "${SRC}/${path}")
            set(found "${path}")
        elseif(EXISTS "${SRC}/${dir}/${path}" AND NOT IS_DIRECTORY "${SRC}/${dir}/${path}")
            set(found "${dir}/${path}")
        endif()
    endif()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

# How a project file reaches Qt through what it includes: "a -> b -> <QImage>",
# or empty when it does not. Remembered per file; a file being looked at
# counts as Qt-free, which ends include cycles.
function(qt_path relative out)
    string(MAKE_C_IDENTIFIER "${relative}" key)
    get_property(known GLOBAL PROPERTY QT_KNOWN_${key} SET)
    if(known)
        get_property(path GLOBAL PROPERTY QT_KNOWN_${key})
        set(${out} "${path}" PARENT_SCOPE)
        return()
    endif()
    set_property(GLOBAL PROPERTY QT_KNOWN_${key} "")
    includes_of("${SRC}/${relative}" targets)
    set(path "")
    foreach(target IN LISTS targets)
        set(header "")
        if(target MATCHES "^\"")
            resolve("${target}" "${relative}" header)
        endif()
        if(header)
            qt_path("${header}" through)
            if(through)
                set(path "${relative} -> ${through}")
                break()
            endif()
        elseif(target MATCHES "${GROUP_qt}")
            set(path "${relative} -> ${target}")
            break()
        endif()
    endforeach()
    set_property(GLOBAL PROPERTY QT_KNOWN_${key} "${path}")
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

# --- the check --------------------------------------------------------------------
file(GLOB_RECURSE files RELATIVE "${SRC}"
     "${SRC}/*.h" "${SRC}/*.hh" "${SRC}/*.hpp" "${SRC}/*.c" "${SRC}/*.cc" "${SRC}/*.cpp"
     "${SRC}/*.cxx" "${SRC}/*.inc" "${SRC}/*.ipp")
list(SORT files)
set(breaches "")
foreach(relative IN LISTS files)
    row_of("${relative}" folder)
    if(NOT folder)
        list(APPEND breaches "src/${relative}: its folder has no row in the layer table")
        continue()
    endif()
    set(allowed "${ALLOWED_${folder}}")
    set(qtFree TRUE)
    if("<qt>" IN_LIST allowed)
        set(qtFree FALSE)
    endif()
    includes_of("${SRC}/${relative}" targets)
    foreach(target IN LISTS targets)
        if(target MATCHES "^\\?")
            string(SUBSTRING "${target}" 1 -1 line)
            list(APPEND breaches "src/${relative}: cannot check '${line}'")
            continue()
        endif()
        set(ok FALSE)
        set(header "")
        if(target MATCHES "^\"")
            resolve("${target}" "${relative}" header)
        endif()
        if(header)
            # A file of the tree: beside the including file, or in a folder
            # the row names.
            string(REGEX REPLACE "^\"(.*)\"$" "\\1" path "${target}")
            get_filename_component(dir "${relative}" DIRECTORY)
            if(NOT path MATCHES "/" AND header STREQUAL "${dir}/${path}")
                set(ok TRUE)
            else()
                foreach(cell IN LISTS allowed)
                    if(cell MATCHES "/$")
                        string(LENGTH "${cell}" n)
                        string(SUBSTRING "${path}" 0 ${n} head)
                        if(head STREQUAL cell)
                            set(ok TRUE)
                            break()
                        endif()
                    endif()
                endforeach()
            endif()
            if(ok AND qtFree)
                qt_path("${header}" through)
                if(through)
                    list(APPEND breaches
                         "src/${relative}: Qt in the Qt-free ${folder} through ${through}")
                    continue()
                endif()
            endif()
        elseif(qtFree AND target MATCHES "${GROUP_qt}")
            list(APPEND breaches "src/${relative}: Qt in the Qt-free ${folder}: ${target}")
            continue()
        else()
            foreach(cell IN LISTS allowed)
                if(cell MATCHES "^<(.*)>$")
                    set(group "GROUP_${CMAKE_MATCH_1}")
                    if(target MATCHES "${${group}}")
                        set(ok TRUE)
                        break()
                    endif()
                endif()
            endforeach()
        endif()
        if(NOT ok)
            list(APPEND breaches "src/${relative}: ${folder} may not include ${target}")
        endif()
    endforeach()
endforeach()

list(LENGTH files count)
if(breaches)
    list(LENGTH breaches n)
    list(JOIN breaches "\n  " text)
    message(FATAL_ERROR "${n} include(s) against the layer table (cmake/CheckLayers.cmake):\n  ${text}")
endif()
message(STATUS "CheckLayers: ${count} files follow the layer table")
