# Included right after project() by tools/fuzz: every target is built with
# clang's fuzzer instrumentation and the address and undefined-behaviour
# sanitizers, and the fuzz targets are added once the whole tree has been
# read (the top-level CMakeLists.txt stays untouched).
string(APPEND CMAKE_C_FLAGS " -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer")
string(APPEND CMAKE_CXX_FLAGS " -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer")
string(APPEND CMAKE_EXE_LINKER_FLAGS " -fsanitize=address,undefined")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " -fsanitize=address,undefined")
# A deferred call reads its arguments when it runs: the path is fixed now.
cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL include [[${CMAKE_CURRENT_LIST_DIR}/FuzzTargets.cmake]])")
