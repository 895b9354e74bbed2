# The installed layout. The kiosk's program folder is <prefix>/lib/orbeta: the kiosk, its
# supervisor, the administration tool and the lock library, with links to the data they read
# from <prefix>/share/orbeta. The commands in <prefix>/bin link into it, so that each program
# still finds its folder through its own path. What the kiosk writes goes to the user's state
# folder, and a new user starts from the default configuration in /etc/orbeta
# (src/platform/install_layout.h).
include(GNUInstallDirs)

set(ORBETA_PROGRAM_DIR lib/orbeta)
set(ORBETA_DATA_DIR ${CMAKE_INSTALL_DATADIR}/orbeta)

set(ORBETA_FOLDER_PROGRAMS orbeta orbeta-admin)
if(TARGET orbeta-session)
  list(APPEND ORBETA_FOLDER_PROGRAMS orbeta-session)
endif()
install(TARGETS ${ORBETA_FOLDER_PROGRAMS} RUNTIME DESTINATION ${ORBETA_PROGRAM_DIR})
install(TARGETS dwlgina3 LIBRARY DESTINATION ${ORBETA_PROGRAM_DIR} NAMELINK_SKIP)
install(TARGETS orbeta-send RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The dictionary compiler is a developer's tool: beside the kiosk, not on the owner's PATH.
install(TARGETS orbeta-dict RUNTIME DESTINATION ${ORBETA_PROGRAM_DIR})

install(FILES ${ORBETA_DICTIONARY} DESTINATION ${ORBETA_DATA_DIR})
install(FILES ${ORBETA_HELP_PAGES} DESTINATION ${ORBETA_DATA_DIR}/help)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/pages DESTINATION ${ORBETA_DATA_DIR})
# The default configuration goes to /etc/orbeta for the prefix /usr, else to <prefix>/etc/orbeta,
# decided when installing, as the prefix may be given then (cmake --install --prefix).
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(config /etc/orbeta)
  else()
    set(config \"\${CMAKE_INSTALL_PREFIX}/etc/orbeta\")
  endif()
  file(INSTALL ${CMAKE_SOURCE_DIR}/data/kiosk/Orbeta.ini ${CMAKE_SOURCE_DIR}/data/kiosk/Orbeta.edn
    ${CMAKE_SOURCE_DIR}/data/kiosk/Orbeta.key DESTINATION \"\${config}\")")
install(FILES ${CMAKE_SOURCE_DIR}/data/session/orbeta.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/xsessions)
install(FILES ${CMAKE_SOURCE_DIR}/data/session/orbeta-wayland.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/wayland-sessions)

# Relative links, so that the tree works wherever it is unpacked.
function(orbeta_install_link link target)
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${link}\")
    get_filename_component(folder \"\${link}\" DIRECTORY)
    file(MAKE_DIRECTORY \"\${folder}\")
    file(REMOVE \"\${link}\")
    file(CREATE_LINK \"${target}\" \"\${link}\" SYMBOLIC)
    message(STATUS \"Installing link: \${link} -> ${target}\")")
endfunction()
foreach(program ${ORBETA_FOLDER_PROGRAMS})
  orbeta_install_link(${CMAKE_INSTALL_BINDIR}/${program} ../${ORBETA_PROGRAM_DIR}/${program})
endforeach()
foreach(data Orbeta.stm help pages)
  orbeta_install_link(${ORBETA_PROGRAM_DIR}/${data} ../../${ORBETA_DATA_DIR}/${data})
endforeach()
