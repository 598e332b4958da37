# cmake -DVERSION=<x.y.z> -DMETAINFO=<file> -DCHANGELOG=<file> -P check_versions.cmake
#
# A new version adds a release to the AppStream metadata and an entry to the
# package's changelog; both come first in their files.
file(READ ${METAINFO} metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\"" found "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "the newest release of ${METAINFO} is '${CMAKE_MATCH_1}', the project's version ${VERSION}")
endif()

file(STRINGS ${CHANGELOG} first LIMIT_COUNT 1)
string(REGEX MATCH "^vok \\(([^)]*)\\)" found "${first}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "the newest entry of ${CHANGELOG} is '${CMAKE_MATCH_1}', the project's version ${VERSION}")
endif()
message(STATUS "metadata and changelog name version ${VERSION}")
