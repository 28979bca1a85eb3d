# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

# Run inside `cmake --install`: the program folder and the menu entries that
# name it. An entry is UTF-8 text of one key a line, so a folder whose name
# has a line end, another control character or bytes that are not UTF-8
# cannot be named in one; the install refuses it before it copies anything,
# rather than write an entry that the desktop reads as another folder.

# A character of UTF-8 that is not a control character, as hexadecimal digits.
set(draw_entry_character
    "([2-6][0-9a-f]|7[0-9a-e]|c2[ab][0-9a-f]|(c[3-9a-f]|d[0-9a-f])[89ab][0-9a-f]|e0[ab][0-9a-f][89ab][0-9a-f]|(e[1-9a-c]|e[ef])[89ab][0-9a-f][89ab][0-9a-f]|ed[89][0-9a-f][89ab][0-9a-f]|f0[9ab][0-9a-f][89ab][0-9a-f][89ab][0-9a-f]|f[1-3][89ab][0-9a-f][89ab][0-9a-f][89ab][0-9a-f]|f48[0-9a-f][89ab][0-9a-f][89ab][0-9a-f])")

# The program folder as the entries name it: a relative prefix is taken from
# where the install runs, as the copies take it.
function(draw_entry_folder out)
  set(folder "${CMAKE_INSTALL_PREFIX}")
  cmake_path(ABSOLUTE_PATH folder BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

function(draw_refuse_folder_not_in_entries folder)
  string(HEX "${folder}" hex)
  if(NOT hex MATCHES "^${draw_entry_character}*$")
    message(FATAL_ERROR
      "Cannot install into \"${folder}\": a menu entry cannot name a folder whose name holds a "
      "line end, a tab or another control character, or bytes that are not UTF-8. "
      "Choose another folder with --prefix.")
  endif()
endfunction()

# Makes the program folder and its icons folder as they are named. CMake's
# own making of folders takes a backslash in a name for a slash between two
# folders, so the install's copies, which make their folders again, also
# make "a\b/icons" as "a/b/icons": the deepest of those and how many of them
# were not there before are kept for draw_remove_stray_folders, once the
# copies are done.
function(draw_make_program_folder folder)
  set(icons "${folder}/icons")
  execute_process(COMMAND mkdir -p -- "${icons}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Cannot make the folder \"${icons}\".")
  endif()
  string(REPLACE "\\" "/" stray "${icons}")
  set(depth 0)
  set(path "${stray}")
  while(NOT stray STREQUAL icons AND NOT path STREQUAL "" AND NOT IS_DIRECTORY "${path}")
    math(EXPR depth "${depth} + 1")
    cmake_path(GET path PARENT_PATH path)
  endwhile()
  set(DRAW_STRAY_FOLDER "${stray}" PARENT_SCOPE)
  set(DRAW_STRAY_DEPTH ${depth} PARENT_SCOPE)
endfunction()

# Removes the folders that the copies made by mistake, deepest first, each
# only while it is empty (rmdir leaves one that is not).
function(draw_remove_stray_folders)
  set(path "${DRAW_STRAY_FOLDER}")
  set(depth ${DRAW_STRAY_DEPTH})
  while(depth GREATER 0)
    execute_process(COMMAND rmdir -- "${path}" OUTPUT_QUIET ERROR_QUIET)
    math(EXPR depth "${depth} - 1")
    cmake_path(GET path PARENT_PATH path)
  endwhile()
endfunction()

# A value of type string as an entry holds it: a backslash written twice.
function(draw_entry_string out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# One argument of an entry's command line: quoted whole, with a backslash
# before each of " ` $ and \ inside the quotes, and a percent sign doubled
# (a single one would begin a field code).
function(draw_entry_argument out text)
  string(REPLACE "\\" "\\\\" quoted "${text}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(REPLACE "`" "\\`" quoted "${quoted}")
  string(REPLACE "$" "\\$" quoted "${quoted}")
  string(REPLACE "%" "%%" quoted "${quoted}")
  set(${out} "\"${quoted}\"" PARENT_SCOPE)
endfunction()

# The command line that starts the program at path, written as a string
# value, so that a backslash in the folder's name is four in the entry. The
# desktop's library (GLib) looks for the program it is to start without
# undoing a doubled percent sign first, and finds none: a program in a
# folder with a percent sign in its name is started by the shell instead,
# from an argument, where the doubled sign is undone; the arguments that an
# entry writes after the command go to the program.
function(draw_entry_command out path)
  draw_entry_argument(program "${path}")
  if(path MATCHES "%")
    draw_entry_argument(run [[exec "$0" "$@"]])
    set(program "/bin/sh -c ${run} ${program}")
  endif()
  draw_entry_string(command "${program}")
  set(${out} "${command}" PARENT_SCOPE)
endfunction()
