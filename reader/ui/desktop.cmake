# The desktop entry that lists yomite in a Linux desktop's menus; its icon
# is drawn by tools/yomite-icon (window_icon.cmake).
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/yomite.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
