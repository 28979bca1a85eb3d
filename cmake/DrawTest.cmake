# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

# draw_add_test(NAME SOURCES... LIBS... [DISPLAY] [SERIAL] [LOCKS ...] [LABELS ...])
# Builds one Qt Test executable and registers it with CTest. Tests run on the
# offscreen platform with one 1920x1080 screen at 96 DPI unless DISPLAY is
# given, in which case they use the X display that the test command started
# (one such test at a time). SERIAL runs a test alone, for tests whose point
# is real time; LOCKS names shared resources (the sound sink, say).
set(DRAW_SCREENS_JSON "${CMAKE_SOURCE_DIR}/tests/support/screens.json")
# Leaks of the platform's own libraries on a real display, not ours.
set(DRAW_LSAN_SUPPRESSIONS "${CMAKE_SOURCE_DIR}/tests/support/lsan_display.supp")

function(draw_add_test name)
  cmake_parse_arguments(T "DISPLAY;SERIAL" "TIMEOUT" "SOURCES;LIBS;LABELS;LOCKS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  if(T_DISPLAY)
    set(platform "xcb")
    list(APPEND T_LABELS display)
    list(APPEND T_LOCKS display)
  else()
    set(platform "offscreen:configfile=${DRAW_SCREENS_JSON}")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=${platform};QT_LOGGING_RULES=qt.qpa.*=false;LSAN_OPTIONS=suppressions=${DRAW_LSAN_SUPPRESSIONS}"
    TIMEOUT ${T_TIMEOUT}
    LABELS "${T_LABELS}")
  if(T_LOCKS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${T_LOCKS}")
  endif()
  if(T_SERIAL)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()
