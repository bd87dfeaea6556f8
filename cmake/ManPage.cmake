# Man pages generated from the programs' own --help and --version by help2man, so that a
# page cannot drift from the options it documents.

find_program(HELP2MAN help2man)
set(VORLIK_MAN_PAGE_LICENSE ${CMAKE_CURRENT_LIST_DIR}/ManPageLicense.cmake)
if(NOT HELP2MAN)
  message(WARNING "help2man not found (Debian package help2man): the man pages are not built")
endif()

# vorlik_add_man_page(PROGRAM NAME "one-line summary" INCLUDE file.h2m) builds PROGRAM.1 in
# section 1 and installs it. The include file adds the sections that --help has no room
# for (DESCRIPTION, EXAMPLES, FILES, SEE ALSO); @VORLIK_DOC_DIR@ in it becomes the installed
# documents' folder. The page's path is kept in the property VORLIK_MAN_PAGE of the target
# PROGRAM-man, for the tests.
function(vorlik_add_man_page program)
  cmake_parse_arguments(ARG "" "NAME;INCLUDE" "" ${ARGN})
  if(NOT HELP2MAN)
    return()
  endif()
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${program}.1)
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${program}.h2m)
  configure_file(${ARG_INCLUDE} ${include} @ONLY)
  # The program runs in the C locale, so that the page is English whatever the build
  # machine's language; the window program needs no display for --help, the offscreen
  # platform only makes sure it never asks for one. The page is written beside its final
  # name and renamed, so that a failed run leaves no half page that looks up to date.
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 LANGUAGE= QT_QPA_PLATFORM=offscreen
            ${HELP2MAN} --no-info --section=1 --name=${ARG_NAME} --include=${include}
            --output=${page}.tmp $<TARGET_FILE:${program}>
    COMMAND ${CMAKE_COMMAND} -DPAGE=${page}.tmp -P ${VORLIK_MAN_PAGE_LICENSE}
    COMMAND ${CMAKE_COMMAND} -E rename ${page}.tmp ${page}
    DEPENDS ${program} ${include} ${VORLIK_MAN_PAGE_LICENSE}
    COMMENT "Generating the man page ${program}.1"
    VERBATIM)
  add_custom_target(${program}-man ALL DEPENDS ${page})
  set_target_properties(${program}-man PROPERTIES VORLIK_MAN_PAGE ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
