# Settings of the Windows (mingw-w64) build: Debian's JUCE uses the system's zlib,
# libpng and libjpeg in place of its bundled copies, so a Windows build links static
# mingw builds of them (zlib from Debian's libz-mingw-w64-dev, the other two built
# once from Debian's sources into the build folder).
set(ORVENDA_MINGW_LIBS "${CMAKE_BINARY_DIR}/mingw-libs" CACHE PATH
    "Where the static mingw libpng and libjpeg-turbo are built")

execute_process(COMMAND "${CMAKE_SOURCE_DIR}/scripts/mingw-libs.sh" "${ORVENDA_MINGW_LIBS}"
    RESULT_VARIABLE orvenda_mingw_libs_result)
if(NOT orvenda_mingw_libs_result EQUAL 0)
    message(FATAL_ERROR "Building the mingw libpng and libjpeg-turbo failed")
endif()

find_library(ORVENDA_MINGW_ZLIB NAMES libz.a REQUIRED)

add_library(orvenda_windows_image_libs INTERFACE)
# Our jpeglib.h wrapper must come before the library's own header.
target_include_directories(orvenda_windows_image_libs SYSTEM INTERFACE
    "${CMAKE_SOURCE_DIR}/cmake/mingw-include"
    "${ORVENDA_MINGW_LIBS}/include")
target_link_libraries(orvenda_windows_image_libs INTERFACE
    "${ORVENDA_MINGW_LIBS}/lib/libpng16.a"
    "${ORVENDA_MINGW_LIBS}/lib/libjpeg.a"
    "${ORVENDA_MINGW_ZLIB}")

# For every target that compiles JUCE's modules for Windows. An effect reads no FLAC
# or Ogg Vorbis, and mingw has no DirectWrite (JUCE then draws text through GDI).
function(orvenda_windows_juce_settings target scope)
    target_compile_definitions(${target} ${scope}
        JUCE_USE_DIRECTWRITE=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0)
    target_link_libraries(${target} ${scope} orvenda_windows_image_libs)
endfunction()
