list(APPEND ORVENDA_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FactoryPresets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HalvaneDialogLookAndFeel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetBar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetBarActions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetMenuLookAndFeel.cpp)
