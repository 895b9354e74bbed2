# The manual pages: scdoc sources in man/, turned into roff in the build folder's man/ and
# installed into <prefix>/share/man/man1. ORBETA_MANPAGES=OFF builds without them (and without
# scdoc).
option(ORBETA_MANPAGES "Build and install the manual pages (needs scdoc)" ON)
if(ORBETA_MANPAGES)
  find_program(SCDOC scdoc)
  if(NOT SCDOC)
    message(FATAL_ERROR "scdoc turns the manual pages into roff: install it (scripts/setup.sh does), "
                        "or configure with -DORBETA_MANPAGES=OFF")
  endif()
  file(GLOB ORBETA_MAN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/*.scd)
  set(ORBETA_MAN_PAGES)
  foreach(source ${ORBETA_MAN_SOURCES})
    get_filename_component(page ${source} NAME_WLE)
    set(out ${CMAKE_BINARY_DIR}/man/${page})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND sh -c "'${SCDOC}' < '${source}' > '${out}'"
      DEPENDS ${source}
      COMMENT "Writing the manual page ${page}"
      VERBATIM)
    list(APPEND ORBETA_MAN_PAGES ${out})
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${ORBETA_MAN_PAGES})
  install(FILES ${ORBETA_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
