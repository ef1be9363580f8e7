# The Windows build of the host-level tests runs under Wine, in a private prefix made
# once per test run, against the Windows module.
orvenda_windows_juce_settings(OrvendaHostTests PRIVATE)

set(ORVENDA_WINE_RUN "${CMAKE_SOURCE_DIR}/scripts/wine-run.sh")
set(ORVENDA_WINE_ENVIRONMENT "ORVENDA_WINE_DIR=${CMAKE_BINARY_DIR}/wine")

add_test(NAME WinePrefix COMMAND "${ORVENDA_WINE_RUN}" --start)
add_test(NAME WineServerStop COMMAND "${ORVENDA_WINE_RUN}" --stop)
set_tests_properties(WinePrefix PROPERTIES FIXTURES_SETUP Wine ENVIRONMENT "${ORVENDA_WINE_ENVIRONMENT}")
set_tests_properties(WineServerStop PROPERTIES FIXTURES_CLEANUP Wine ENVIRONMENT "${ORVENDA_WINE_ENVIRONMENT}")

# Wine shows the host's files on drive Z:. JUCE's Windows VST3 host loads the
# module's inner library, not the bundle folder.
add_test(NAME WindowsHostTests COMMAND "${ORVENDA_WINE_RUN}" "$<TARGET_FILE:OrvendaHostTests>")
set_tests_properties(WindowsHostTests PROPERTIES
    FIXTURES_REQUIRED Wine
    ENVIRONMENT "${ORVENDA_WINE_ENVIRONMENT};ORVENDA_VST3=Z:$<TARGET_FILE:Orvenda_VST3>")

# With a native build named, the two platforms' modules exchange saved states and
# rendered audio: each writes its own, then each reads the other's.
set(ORVENDA_NATIVE_BUILD "" CACHE PATH "A native build folder whose module the Windows module is compared with")
if(ORVENDA_NATIVE_BUILD)
    include("${ORVENDA_NATIVE_BUILD}/NativeHostTests.cmake")
    get_filename_component(ORVENDA_NATIVE_VST3 "${ORVENDA_NATIVE_VST3}" ABSOLUTE)
    set(exchange "${CMAKE_BINARY_DIR}/exchange")
    set(native_environment "ORVENDA_VST3=${ORVENDA_NATIVE_VST3}")
    set(windows_environment "${ORVENDA_WINE_ENVIRONMENT};ORVENDA_VST3=Z:$<TARGET_FILE:Orvenda_VST3>")

    add_test(NAME ExchangeWriteNative COMMAND "${ORVENDA_NATIVE_HOST_TESTS}" --gtest_filter=Exchange.Write*)
    set_tests_properties(ExchangeWriteNative PROPERTIES
        FIXTURES_SETUP ExchangeNative
        ENVIRONMENT "${native_environment};ORVENDA_EXCHANGE_WRITE=${exchange}/native")

    add_test(NAME ExchangeWriteWindows COMMAND "${ORVENDA_WINE_RUN}" "$<TARGET_FILE:OrvendaHostTests>"
        --gtest_filter=Exchange.Write*)
    set_tests_properties(ExchangeWriteWindows PROPERTIES
        FIXTURES_SETUP ExchangeWindows
        FIXTURES_REQUIRED Wine
        ENVIRONMENT "${windows_environment};ORVENDA_EXCHANGE_WRITE=Z:${exchange}/windows")

    add_test(NAME ExchangeReadNative COMMAND "${ORVENDA_NATIVE_HOST_TESTS}" --gtest_filter=Exchange.Read*)
    set_tests_properties(ExchangeReadNative PROPERTIES
        FIXTURES_REQUIRED ExchangeWindows
        ENVIRONMENT "${native_environment};ORVENDA_EXCHANGE_READ=${exchange}/windows")

    add_test(NAME ExchangeReadWindows COMMAND "${ORVENDA_WINE_RUN}" "$<TARGET_FILE:OrvendaHostTests>"
        --gtest_filter=Exchange.Read*)
    set_tests_properties(ExchangeReadWindows PROPERTIES
        FIXTURES_REQUIRED "ExchangeNative;Wine"
        ENVIRONMENT "${windows_environment};ORVENDA_EXCHANGE_READ=Z:${exchange}/native")
endif()
