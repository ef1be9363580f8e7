list(APPEND ORVENDA_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ImageScaling.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PluginEditor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PluginEditorPanel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PluginSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpriteKnobLF.cpp)
