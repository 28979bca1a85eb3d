# `cmake --install` in one of two layouts (DRAW_SYSTEM_INSTALL).
set(DRAW_ICON_names "${PROJECT_SOURCE_DIR}/assets/desktop/names.png")
set(DRAW_ICON_number "${PROJECT_SOURCE_DIR}/assets/number/icon.png")

if(DRAW_SYSTEM_INSTALL)
  # For every user of the system: the programs under libexec/prize-draw, and for
  # each a command on the path (a launcher that names the user's own program
  # folder, ~/prize-draw), its menu entry, its AppStream metainfo, its icon in
  # the icon theme and its manual page. Nothing is ever installed into a
  # user's folder, so removing the installed files leaves names.txt and
  # draws.csv alone.
  set(system_dir "${PROJECT_SOURCE_DIR}/assets/system")
  set(metainfo_prefix "example.c_seed_e25171b3.prize_draw")
  foreach(program names number)
    if(NOT TARGET ${program})
      continue()
    endif()
    set(DRAW_COMMAND "prize-draw-${program}")
    set(DRAW_PROGRAM "${program}")
    set(DRAW_PROGRAM_FROM_BIN "../${DRAW_PROGRAM_INSTALL_DIR}/${program}")
    configure_file(${system_dir}/launcher.in ${CMAKE_BINARY_DIR}/system/${DRAW_COMMAND} @ONLY)
    configure_file(${system_dir}/${DRAW_COMMAND}.1.in ${CMAKE_BINARY_DIR}/system/${DRAW_COMMAND}.1
                   @ONLY)
    install(PROGRAMS ${CMAKE_BINARY_DIR}/system/${DRAW_COMMAND} DESTINATION bin)
    install(FILES ${CMAKE_BINARY_DIR}/system/${DRAW_COMMAND}.1 DESTINATION share/man/man1)
    install(FILES ${system_dir}/${DRAW_COMMAND}.desktop DESTINATION share/applications)
    install(FILES ${system_dir}/${metainfo_prefix}.${program}.metainfo.xml
            DESTINATION share/metainfo)
    install(FILES ${DRAW_ICON_${program}} DESTINATION share/icons/hicolor/64x64/apps
            RENAME ${DRAW_COMMAND}.png)
  endforeach()
else()
  # One self-contained program folder under the prefix: both programs, the
  # sound beside them, the menu icons, and a menu entry for each program in the
  # user's applications folder (or the one DRAW_DESKTOP_DIR names at install
  # time). A names.txt already in the folder is neither installed over nor
  # removed: the install never names it.
  install(FILES ${DRAW_ICON_names} DESTINATION icons RENAME names.png)
  install(FILES ${DRAW_ICON_number} DESTINATION icons RENAME number.png)

  set(draw_install_code [[
    set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    set(desktop_dir "$ENV{DRAW_DESKTOP_DIR}")
    if(desktop_dir STREQUAL "")
      file(REAL_PATH "~" home EXPAND_TILDE)
      set(desktop_dir "${home}/.local/share/applications")
    endif()
    file(MAKE_DIRECTORY "${desktop_dir}")
    set(DRAW_FOLDER "${CMAKE_INSTALL_PREFIX}")
    foreach(program names number)
      if(EXISTS "${folder}/${program}")
        configure_file("@PROJECT_SOURCE_DIR@/assets/desktop/${program}.desktop.in"
                       "${desktop_dir}/prize-draw-${program}.desktop" @ONLY)
        message(STATUS "Menu entry: ${desktop_dir}/prize-draw-${program}.desktop")
      endif()
    endforeach()
  ]])
  string(REPLACE "@PROJECT_SOURCE_DIR@" "${PROJECT_SOURCE_DIR}" draw_install_code "${draw_install_code}")
  install(CODE "${draw_install_code}")
endif()
