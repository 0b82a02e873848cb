# Installs the products under a prefix as they stand in build/bin: the
# programs, their libraries and their data together in lib/velunor/ (the
# program folder; an $ORIGIN RUNPATH finds the libraries beside the file),
# links in bin/ to the programs a user starts, and under share/ the desktop
# entries, MIME packages, icons and AppStream metainfo. The same folder serves
# the build tree, a prefix and the portable edition. tools/package makes the
# Debian package from these rules.
include(GNUInstallDirs)

set(VR_INSTALL_PROGRAM_DIR lib/velunor)
# Programs a user starts, a link in bin/ each (the README tells users to run
# vraxint too).
set(vr_user_programs vrdesktop vrarchive VrAViewer RDInst vraxint)

get_property(vr_shared_libraries GLOBAL PROPERTY VR_SHARED_LIBRARIES)
set(vr_installed_targets)
foreach(target IN LISTS vr_user_programs vr_shared_libraries)
  if(TARGET ${target})
    list(APPEND vr_installed_targets ${target})
  endif()
endforeach()
# The build tree and an install load their libraries the same way: from the
# file's own folder, and nothing else (the archive library is copied as built).
if(vr_installed_targets)
  set_target_properties(${vr_installed_targets} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN")
endif()

# The archive library carries the self-extractor at its end and the stub is
# padded to its size: both are copied as built, and a stripping install strips
# only the library's ELF part (the stub is stripped already).
set(vr_unstripped VrArchive ZipSelfExtractor)
foreach(target IN LISTS vr_installed_targets)
  if(NOT target IN_LIST vr_unstripped)
    install(TARGETS ${target} RUNTIME DESTINATION ${VR_INSTALL_PROGRAM_DIR} LIBRARY DESTINATION ${VR_INSTALL_PROGRAM_DIR})
  endif()
endforeach()
if(TARGET VrArchive)
  install(FILES $<TARGET_FILE:VrArchive> DESTINATION ${VR_INSTALL_PROGRAM_DIR}
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  install(CODE "
    set(VR_FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VR_INSTALL_PROGRAM_DIR}/$<TARGET_FILE_NAME:VrArchive>\")
    set(VR_SFX_SIZE ${VR_SFX_SIZE})
    set(VR_STRIP \"${CMAKE_STRIP}\")
    include(\"${CMAKE_SOURCE_DIR}/cmake/StripArchiveLibrary.cmake\")")
endif()
if(TARGET ZipSelfExtractor)
  # The stub runs wherever an archive is: it looks for no library of ours.
  set_target_properties(ZipSelfExtractor PROPERTIES SKIP_BUILD_RPATH ON)
  install(PROGRAMS $<TARGET_FILE:ZipSelfExtractor> DESTINATION ${VR_INSTALL_PROGRAM_DIR})
endif()

# What the programs read beside themselves: the data folder, the helper's
# pages and the files the installer copies to a drive's root.
install(DIRECTORY "${CMAKE_BINARY_DIR}/bin/Velunor Data" DESTINATION ${VR_INSTALL_PROGRAM_DIR})
install(FILES ${CMAKE_BINARY_DIR}/bin/VDTips.tip DESTINATION ${VR_INSTALL_PROGRAM_DIR})
foreach(file IN ITEMS Start Autorun.inf Roamdesk.ico)
  if(EXISTS ${CMAKE_SOURCE_DIR}/installer/res/${file})
    if(file STREQUAL "Start")
      install(PROGRAMS ${CMAKE_BINARY_DIR}/bin/${file} DESTINATION ${VR_INSTALL_PROGRAM_DIR})
    else()
      install(FILES ${CMAKE_BINARY_DIR}/bin/${file} DESTINATION ${VR_INSTALL_PROGRAM_DIR})
    endif()
  endif()
endforeach()
if(EXISTS ${CMAKE_SOURCE_DIR}/axhelper/CMakeLists.txt)
  get_directory_property(vr_pages DIRECTORY ${CMAKE_SOURCE_DIR}/axhelper DEFINITION vr_axhelper_pages)
  list(TRANSFORM vr_pages PREPEND ${CMAKE_BINARY_DIR}/bin/)
  install(FILES ${vr_pages} DESTINATION ${VR_INSTALL_PROGRAM_DIR})
endif()

# The browser helper's extension, and the host manifests where the browsers
# look system-wide: Chromium's below /etc (the prefix's etc/ elsewhere), and
# Firefox's below lib/mozilla, each naming vraxint in the program folder.
if(TARGET vraxint)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/browser-extension DESTINATION ${VR_INSTALL_PROGRAM_DIR})
  install(CODE "
    set(VRAXINT \"$<TARGET_FILE:vraxint>\")
    set(VR_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    set(VR_ROOT \"\$ENV{DESTDIR}\")
    set(VR_PROGRAM_DIR ${VR_INSTALL_PROGRAM_DIR})
    include(\"${CMAKE_SOURCE_DIR}/axhelper/extension/InstallHostManifests.cmake\")")
endif()

# bin/: relative links, so the tree still starts when it is copied elsewhere.
foreach(program IN LISTS vr_user_programs)
  if(TARGET ${program})
    install(CODE "
      set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
      file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
      message(STATUS \"Installing: \${link}\")
      file(CREATE_LINK ../${VR_INSTALL_PROGRAM_DIR}/${program} \"\${link}\" SYMBOLIC)
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${link}\")")
  endif()
endforeach()

# share/: the entries and MIME packages the registration code wrote at build
# time, the icons (scalable, and pixel sizes where ImageMagick can draw them)
# and the metainfo.
if(DEFINED VR_SYSTEM_FILES_DIR)
  install(DIRECTORY ${VR_SYSTEM_FILES_DIR}/applications ${VR_SYSTEM_FILES_DIR}/mime
    DESTINATION ${CMAKE_INSTALL_DATADIR})
endif()
# The menu entries of the programs the registration has no entry for.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/applications/velunor-archive-viewer.desktop
  ${CMAKE_SOURCE_DIR}/packaging/applications/velunor-roamdesk-installer.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(vr_icons_dir ${CMAKE_SOURCE_DIR}/packaging/icons)
set(vr_icons velunor-desktop:apps application-x-velunor-desktop:mimetypes
  application-x-velunor-desktop-export:mimetypes)
find_program(VR_CONVERT convert)
set(vr_icon_sizes 16 24 32 48 64 128 256)
set(vr_png_icons)
foreach(entry IN LISTS vr_icons)
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 name)
  list(GET entry 1 context)
  install(FILES ${vr_icons_dir}/${name}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/${context})
  if(VR_CONVERT)
    foreach(size IN LISTS vr_icon_sizes)
      set(png ${CMAKE_BINARY_DIR}/packaging/icons/${size}/${name}.png)
      add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons/${size}
        COMMAND ${VR_CONVERT} -background none -density 384 ${vr_icons_dir}/${name}.svg -resize ${size}x${size}
          -depth 8 -strip PNG32:${png}
        DEPENDS ${vr_icons_dir}/${name}.svg
        VERBATIM)
      list(APPEND vr_png_icons ${png})
      install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/${context})
    endforeach()
  endif()
endforeach()
if(vr_png_icons)
  add_custom_target(hicolor_icons ALL DEPENDS ${vr_png_icons})
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/com.corvana.velunordesktop.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
set(vr_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/velunor-desktop)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${vr_doc_dir})
if(DEFINED VR_DEBIAN_CHANGELOG)
  install(FILES ${VR_DEBIAN_CHANGELOG} DESTINATION ${vr_doc_dir})
endif()

# The Debian package: its dependencies from dpkg-shlibdeps plus the tools the
# programs call; no maintainer scripts (the MIME, desktop and icon caches run
# from the triggers of the packages that own them; tools/package drops the
# ldconfig calls CPack adds for any library below /usr/lib: these libraries
# are private and found by RUNPATH).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velunor-desktop)
set(CPACK_PACKAGE_VENDOR Corvana)
set(CPACK_PACKAGE_CONTACT "Corvana <velunor@corvana.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "personal desktop organiser of links to files, pages and feeds")
set(CPACK_PACKAGE_DESCRIPTION "Velunor Desktop keeps a tree of cabinets, drawers and sections holding links
to files, folders, web pages and feeds in one compound desktop file. The
package also holds Velunor Archive (ZIP, JAR, TAR, ARJ and RAR archives and
self-extracting archives), its archive viewer, the installer of the portable
edition and the browser helper.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libwmf reads no metafile without the fonts it maps text to.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, fonts-urw-base35")
# The previewer converts office documents with LibreOffice when it is on PATH.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "libreoffice-writer-nogui | libreoffice-writer, libreoffice-calc-nogui | libreoffice-calc, libreoffice-impress-nogui | libreoffice-impress")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# Chromium's host manifest is the package's one file below /etc.
file(WRITE ${CMAKE_BINARY_DIR}/packaging/conffiles "/etc/chromium/native-messaging-hosts/org.velunor.vraxint.json\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/packaging/conffiles)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
