# AppStream metadata for software centres; its launchable is the desktop
# entry of reader/ui.
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/io.github.yomite.yomite.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
