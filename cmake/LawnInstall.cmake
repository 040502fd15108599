# `cmake --install build/release [--prefix DIR]`: the game, its assets (source and generated),
# a desktop entry and its icons, laid out as a freedesktop desktop expects.
install(TARGETS lawn-defence RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Sound recipes are build input only; the sounds rendered from them are installed instead.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${LAWN_INSTALL_ASSETS_DIR}
        PATTERN recipes EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/generated/assets/ DESTINATION ${LAWN_INSTALL_ASSETS_DIR})

install(FILES ${CMAKE_SOURCE_DIR}/dist/lawn-defence.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/lawn-defence.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
if(TARGET lawn_icons)
  foreach(size ${LAWN_ICON_SIZES})
    install(FILES ${LAWN_ICON_DIR}/${size}/lawn-defence.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()
