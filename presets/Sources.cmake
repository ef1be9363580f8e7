list(APPEND ORVENDA_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FactoryPresets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetManager.cpp)
