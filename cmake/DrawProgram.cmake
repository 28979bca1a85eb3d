# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

# draw_add_program(PROGRAM SOURCES ... [PUBLIC ...] [PRIVATE ...])
# One program as a static library of its windows and logic, PROGRAM_program,
# so that tests and benchmarks link the same code the program runs, plus the
# executable PROGRAM built from the folder's main.cpp alone. Our own pictures
# under assets/PROGRAM/ are compiled in as :/PROGRAM/<file name>.
function(draw_add_program program)
  cmake_parse_arguments(P "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  set(library ${program}_program)
  draw_add_library(${library} PREFIX ${program} SOURCES ${P_SOURCES}
                   PUBLIC ${P_PUBLIC} PRIVATE ${P_PRIVATE})

  set(pictures_dir ${PROJECT_SOURCE_DIR}/assets/${program})
  file(GLOB pictures CONFIGURE_DEPENDS ${pictures_dir}/*.png ${pictures_dir}/*.ico
       ${pictures_dir}/*.jpg)
  if(pictures)
    qt_add_resources(${library} ${program}_pictures PREFIX /${program} BASE ${pictures_dir}
                     FILES ${pictures})
  endif()

  add_executable(${program} main.cpp)
  target_link_libraries(${program} PRIVATE ${library})
  install(TARGETS ${program} RUNTIME DESTINATION ${DRAW_PROGRAM_INSTALL_DIR})
endfunction()
