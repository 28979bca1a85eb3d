# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

# `cmake --install` lays out one self-contained program folder under the
# prefix: both programs, the sound beside them, the menu icons, and a menu
# entry for each program in the user's applications folder (or the one
# DRAW_DESKTOP_DIR names at install time). A names.txt already in the folder
# is neither installed over nor removed: the install never names it.
# With DRAW_SYSTEM_INSTALL it installs for every user of the system instead
# (draw_install_system_entries, below).
#
# Included before every other install rule, so that a folder that no menu
# entry can name is refused before anything is copied into it, and the
# folders are made as they are named.
if(NOT DRAW_SYSTEM_INSTALL)
  install(CODE "
    include(\"${PROJECT_SOURCE_DIR}/cmake/DrawMenuEntry.cmake\")
    draw_entry_folder(draw_folder)
    draw_refuse_folder_not_in_entries(\"\${draw_folder}\")
    draw_make_program_folder(\"\$ENV{DESTDIR}\${draw_folder}\")
  ")
endif()

# For every user of the system: the programs under libexec/prize-draw, and for
# each a command on the path (a launcher that names the user's own program
# folder, ~/prize-draw), its menu entry, its AppStream metainfo, its icon in
# the icon theme and its manual page. Nothing is ever installed into a user's
# folder, so removing the installed files leaves names.txt and draws.csv alone.
function(draw_install_system_entries)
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
  # An evening of prizes: names with --evening, from an entry of its own.
  if(TARGET names)
    install(FILES ${system_dir}/prize-draw-evening.desktop DESTINATION share/applications)
  endif()
endfunction()

# The icons and the menu entries, after the programs' own rules, so that an
# entry is written only for a program that was installed.
function(draw_install_menu_entries)
  set(DRAW_ICON_names "${PROJECT_SOURCE_DIR}/assets/desktop/names.png")
  set(DRAW_ICON_number "${PROJECT_SOURCE_DIR}/assets/number/icon.png")
  if(DRAW_SYSTEM_INSTALL)
    draw_install_system_entries()
    return()
  endif()
  install(FILES ${DRAW_ICON_names} DESTINATION icons RENAME names.png)
  if(EXISTS ${DRAW_ICON_number})
    install(FILES ${DRAW_ICON_number} DESTINATION icons RENAME number.png)
  endif()

  set(draw_install_code [[
    include("@PROJECT_SOURCE_DIR@/cmake/DrawMenuEntry.cmake")
    draw_entry_folder(folder)
    set(desktop_dir "$ENV{DRAW_DESKTOP_DIR}")
    if(desktop_dir STREQUAL "")
      file(REAL_PATH "~" home EXPAND_TILDE)
      set(desktop_dir "${home}/.local/share/applications")
    endif()
    file(MAKE_DIRECTORY "${desktop_dir}")
    draw_entry_string(DRAW_FOLDER "${folder}")
    # A third entry starts an evening of prizes: names with --evening.
    foreach(entry names number evening)
      set(program ${entry})
      if(entry STREQUAL "evening")
        set(program names)
      endif()
      if(EXISTS "$ENV{DESTDIR}${folder}/${program}")
        draw_entry_command(DRAW_COMMAND "${folder}/${program}")
        draw_entry_string(DRAW_ICON "${folder}/icons/${program}.png")
        configure_file("@PROJECT_SOURCE_DIR@/assets/desktop/${entry}.desktop.in"
                       "${desktop_dir}/prize-draw-${entry}.desktop" @ONLY)
        message(STATUS "Menu entry: ${desktop_dir}/prize-draw-${entry}.desktop")
      endif()
    endforeach()
    draw_remove_stray_folders()
  ]])
  string(REPLACE "@PROJECT_SOURCE_DIR@" "${PROJECT_SOURCE_DIR}" draw_install_code
                 "${draw_install_code}")
  install(CODE "${draw_install_code}")
endfunction()
