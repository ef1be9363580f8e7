# Cross-compiles for 64-bit Windows with Debian's mingw-w64. The -posix compilers are
# required: the -win32 thread model has no std::mutex, which JUCE uses throughout.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORVENDA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ORVENDA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVENDA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ORVENDA_MINGW_TRIPLE}-windres)

# Libraries and headers only from the mingw sysroot (zlib comes from there), never
# the host's; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${ORVENDA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything static: the module and the test programs then need system DLLs only.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# CMake does not search the host's multiarch folder when targeting Windows; Debian's
# JUCE package (and its native juceaide, which runs as it is) lives there.
if(NOT DEFINED JUCE_DIR)
    file(GLOB ORVENDA_JUCE_DIRS /usr/lib/*-linux-gnu/cmake/JUCE-*)
    if(ORVENDA_JUCE_DIRS)
        list(GET ORVENDA_JUCE_DIRS 0 JUCE_DIR)
        set(JUCE_DIR "${JUCE_DIR}" CACHE PATH "Debian's JUCE CMake package")
    endif()
endif()
