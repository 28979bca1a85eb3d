# draw_add_program(LIBRARY PROGRAM SOURCES... LIBS...)
# One program as a static library of its windows and logic, so that tests and
# benchmarks link the same code the program runs, plus the executable built
# from the folder's main.cpp alone. Our own pictures under assets/LIBRARY/ are
# compiled in as :/LIBRARY/<file name>.
function(draw_add_program library program)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${library} STATIC ${P_SOURCES})
  target_include_directories(${library} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${library} PUBLIC common Qt6::Widgets ${P_LIBS})

  set(pictures_dir ${PROJECT_SOURCE_DIR}/assets/${library})
  file(GLOB pictures CONFIGURE_DEPENDS ${pictures_dir}/*.png ${pictures_dir}/*.ico
       ${pictures_dir}/*.jpg)
  if(pictures)
    qt_add_resources(${library} ${library}_pictures PREFIX /${library} BASE ${pictures_dir}
                     FILES ${pictures})
  endif()

  add_executable(${program} main.cpp)
  target_link_libraries(${program} PRIVATE ${library})
  install(TARGETS ${program} RUNTIME DESTINATION .)
endfunction()
