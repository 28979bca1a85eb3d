# `cmake --install` lays out one self-contained program folder under the
# prefix: both programs, the sound beside them, the menu icons, and a menu
# entry for each program in the user's applications folder (or the one
# DRAW_DESKTOP_DIR names at install time). A names.txt already in the folder
# is neither installed over nor removed: the install never names it.
set(DRAW_ICON_names "${PROJECT_SOURCE_DIR}/assets/desktop/names.png")
set(DRAW_ICON_number "${PROJECT_SOURCE_DIR}/assets/number/icon.png")
install(FILES ${DRAW_ICON_names} DESTINATION icons RENAME names.png)
if(EXISTS ${DRAW_ICON_number})
  install(FILES ${DRAW_ICON_number} DESTINATION icons RENAME number.png)
endif()

set(draw_install_code [[
  set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  set(desktop_dir "$ENV{DRAW_DESKTOP_DIR}")
  if(desktop_dir STREQUAL "")
    file(REAL_PATH "~" home EXPAND_TILDE)
    set(desktop_dir "${home}/.local/share/applications")
  endif()
  file(MAKE_DIRECTORY "${desktop_dir}")
  set(DRAW_FOLDER "${CMAKE_INSTALL_PREFIX}")
  # A third entry starts an evening of prizes: names with --evening.
  foreach(entry names number evening)
    set(program ${entry})
    if(entry STREQUAL "evening")
      set(program names)
    endif()
    if(EXISTS "${folder}/${program}")
      configure_file("@PROJECT_SOURCE_DIR@/assets/desktop/${entry}.desktop.in"
                     "${desktop_dir}/prize-draw-${entry}.desktop" @ONLY)
      message(STATUS "Menu entry: ${desktop_dir}/prize-draw-${entry}.desktop")
    endif()
  endforeach()
]])
string(REPLACE "@PROJECT_SOURCE_DIR@" "${PROJECT_SOURCE_DIR}" draw_install_code "${draw_install_code}")
install(CODE "${draw_install_code}")
