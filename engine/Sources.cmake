list(APPEND ORVENDA_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Biquad.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PluginProcessor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PublishedState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SafeXml.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StoredState.cpp)
