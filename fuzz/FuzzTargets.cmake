# The fuzz targets, added to the main project only by tools/fuzz (see
# FuzzProject.cmake), never by the normal build; tools/fuzz builds those
# listed in fuzz-targets.txt of the build folder.

# vr_add_fuzz(name SOURCE file LIBS ...): skipped while a library it needs
# is not part of the tree.
function(vr_add_fuzz name)
  cmake_parse_arguments(A "" "SOURCE" "LIBS" ${ARGN})
  foreach(lib IN LISTS A_LIBS)
    if(NOT TARGET ${lib})
      message(STATUS "fuzz target ${name} skipped: no ${lib}")
      return()
    endif()
  endforeach()
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${A_SOURCE})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES BUILD_RPATH "$ORIGIN")
  set_property(GLOBAL APPEND PROPERTY VR_FUZZ_TARGETS ${name})
endfunction()

vr_add_fuzz(CompressedFileFuzz SOURCE desktop/CompressedFileFuzz.cpp LIBS vr_desktop_file)
vr_add_fuzz(ChecksumStreamFuzz SOURCE desktop/ChecksumStreamFuzz.cpp LIBS vr_desktop_file)
vr_add_fuzz(DesktopFileFuzz SOURCE desktop/DesktopFileFuzz.cpp LIBS vr_desktop_file)
vr_add_fuzz(SplitterRecordFuzz SOURCE desktop/SplitterRecordFuzz.cpp LIBS vr_desktop_splitter_state)
vr_add_fuzz(ContentRecordsFuzz SOURCE desktop/ContentRecordsFuzz.cpp LIBS vr_desktop_content)
vr_add_fuzz(UserSettingsFuzz SOURCE desktop/UserSettingsFuzz.cpp LIBS vr_desktop_helpers)
vr_add_fuzz(SearchRecordFuzz SOURCE desktop/SearchRecordFuzz.cpp LIBS vr_desktop_search pf_serial)
vr_add_fuzz(SearchHeadlineFuzz SOURCE desktop/SearchHeadlineFuzz.cpp LIBS vr_desktop_search_headlines vr_desktop_search vr_links_feeds)
vr_add_fuzz(SettingsRecordFuzz SOURCE desktop/SettingsRecordFuzz.cpp LIBS vr_desktop_manager)
vr_add_fuzz(StatesRecordFuzz SOURCE desktop/StatesRecordFuzz.cpp LIBS vr_desktop_states vr_states_strings)
vr_add_fuzz(XmlDocumentFuzz SOURCE xml/XmlDocumentFuzz.cpp LIBS vr_desktop_file)
vr_add_fuzz(HtmlTextFuzz SOURCE html/HtmlTextFuzz.cpp LIBS vr_desktop_helpers)
vr_add_fuzz(DomSnapshotFuzz SOURCE web/DomSnapshotFuzz.cpp LIBS pf_web_dom)
vr_add_fuzz(CompoundImageFuzz SOURCE storage/CompoundImageFuzz.cpp LIBS pf_storage)
vr_add_fuzz(ShellListsFuzz SOURCE shell/ShellListsFuzz.cpp LIBS vr_pidl_helpers)
vr_add_fuzz(FolderViewStateFuzz SOURCE shell/FolderViewStateFuzz.cpp LIBS pf_shell_viewstate)
vr_add_fuzz(RegistryTreeFuzz SOURCE shell/RegistryTreeFuzz.cpp LIBS vr_desktop_helpers)
vr_add_fuzz(MimeAppsFuzz SOURCE shell/MimeAppsFuzz.cpp LIBS pf_shell)
vr_add_fuzz(FeedTextFuzz SOURCE shell/FeedTextFuzz.cpp LIBS vr_desktop_helpers)
vr_add_fuzz(ZipDirectoryFuzz SOURCE archive/ZipDirectoryFuzz.cpp LIBS vr_archive_engine)
vr_add_fuzz(ZipDecodersFuzz SOURCE archive/ZipDecodersFuzz.cpp LIBS vr_archive_engine)
vr_add_fuzz(TarArchiveFuzz SOURCE archive/TarArchiveFuzz.cpp LIBS vr_archive_tar)
vr_add_fuzz(LzhArchiveFuzz SOURCE archive/LzhArchiveFuzz.cpp LIBS vr_archive_lzh)
vr_add_fuzz(ArjArchiveFuzz SOURCE archive/ArjArchiveFuzz.cpp LIBS vr_archive_arj)
vr_add_fuzz(RarAdapterFuzz SOURCE archive/RarAdapterFuzz.cpp LIBS vr_archive_rar)
vr_add_fuzz(GlenvarDecoderFuzz SOURCE archive/GlenvarDecoderFuzz.cpp LIBS vr_archive_engine)
vr_add_fuzz(SfxArchiveFuzz SOURCE archive/SfxArchiveFuzz.cpp LIBS vr_archive_engine)
vr_add_fuzz(ArchiveFolderFuzz SOURCE archive/ArchiveFolderFuzz.cpp LIBS vr_archive_shell)
vr_add_fuzz(ArchiveRecordsFuzz SOURCE archive/ArchiveRecordsFuzz.cpp LIBS vr_archive_shell)
vr_add_fuzz(BrowserOptionsFuzz SOURCE browser/BrowserOptionsFuzz.cpp LIBS vr_desktop_browser pf_serial)
vr_add_fuzz(ArchiveHdropFuzz SOURCE browser/ArchiveHdropFuzz.cpp LIBS vr_desktop_browser)
vr_add_fuzz(DropBlocksFuzz SOURCE dnd/DropBlocksFuzz.cpp LIBS pf_dnd_formats)
vr_add_fuzz(ImageListFuzz SOURCE looks/ImageListFuzz.cpp LIBS pf_image)
vr_add_fuzz(GifDecoderFuzz SOURCE looks/GifDecoderFuzz.cpp LIBS vr_desktop_gif pf_image)
vr_add_fuzz(LooksStoresFuzz SOURCE looks/LooksStoresFuzz.cpp LIBS vr_desktop_looks vr_desktop_panels vr_desktop_strings)
if(TARGET LooksStoresFuzz)
  # The string tables' reader is built with hidden visibility, which the
  # shared precompiled header of the sanitizer build does not match.
  set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/ui/strings/StringTable.cpp TARGET_DIRECTORY pf_strings
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endif()
# The bar records ("ZR Toolbars", "ZR UserTools").
vr_add_fuzz(ToolbarRecordsFuzz SOURCE desktop/ToolbarRecordsFuzz.cpp
  LIBS vr_desktop_toolbars vr_desktop_looks vr_desktop_strings vr_toolbars_strings Qt6::Gui)
# The shortcuts stream ("ZR Hotkeys").
vr_add_fuzz(HotkeysStreamFuzz SOURCE desktop/HotkeysStreamFuzz.cpp
  LIBS vr_desktop_toolbars vr_desktop_strings vr_toolbars_strings Qt6::Gui)
if(TARGET SfxArchiveFuzz)
  target_sources(SfxArchiveFuzz PRIVATE ${CMAKE_SOURCE_DIR}/sfx/SfxOpen.cpp)
endif()

# What other programs drop on the panels' tabs and page bars.
vr_add_fuzz(LinkDropFuzz SOURCE desktop/LinkDropFuzz.cpp LIBS vr_desktop_panels vr_desktop_content pf_dnd_formats)

# The links library's records and inputs from outside.
vr_add_fuzz(LinksTreeRecordFuzz SOURCE links/TreeRecordFuzz.cpp LIBS vr_links_core)
vr_add_fuzz(LinksFlatRecordFuzz SOURCE links/FlatRecordFuzz.cpp LIBS vr_links_core)
vr_add_fuzz(LinksItemIdFuzz SOURCE links/ItemIdFuzz.cpp LIBS vr_links_core)
vr_add_fuzz(LinksPidlTextFuzz SOURCE links/PidlTextFuzz.cpp LIBS vr_links_core)
vr_add_fuzz(LinksNdfReaderFuzz SOURCE links/NdfReaderFuzz.cpp LIBS vr_links_core)
vr_add_fuzz(LinksFolderItemFuzz SOURCE links/FolderItemFuzz.cpp LIBS vr_links_core vr_desktop_content)
vr_add_fuzz(LinksFileFuzz SOURCE links/LinksFileFuzz.cpp LIBS vr_links_core vr_desktop_content)
vr_add_fuzz(LinksOpmlFuzz SOURCE links/OpmlImportFuzz.cpp LIBS vr_links_core vr_desktop_content)
vr_add_fuzz(LinksDropBlockFuzz SOURCE links/DropBlockFuzz.cpp LIBS vr_links_core vr_desktop_content)
vr_add_fuzz(FeedParseFuzz SOURCE links/FeedParseFuzz.cpp LIBS vr_links_feeds)
vr_add_fuzz(RssDateFuzz SOURCE links/RssDateFuzz.cpp LIBS vr_links_feeds)
vr_add_fuzz(FeedFileMapFuzz SOURCE links/FeedFileMapFuzz.cpp LIBS vr_links_feeds)
vr_add_fuzz(HeadlineBlockFuzz SOURCE links/HeadlineBlockFuzz.cpp LIBS vr_links_feeds)
vr_add_fuzz(XmlRpcReplyFuzz SOURCE links/XmlRpcReplyFuzz.cpp LIBS vr_links_feeds)
vr_add_fuzz(PasswordCipherFuzz SOURCE links/PasswordCipherFuzz.cpp LIBS vr_password_cipher)
vr_add_fuzz(QueryLinkFuzz SOURCE links/QueryLinkFuzz.cpp LIBS vr_links_wizards_core)
vr_add_fuzz(CategoryListFuzz SOURCE links/CategoryListFuzz.cpp LIBS vr_links_wizards_core)

vr_add_fuzz(LibraryFileFuzz SOURCE exchange/LibraryFileFuzz.cpp LIBS vr_desktop_exchange)
vr_add_fuzz(ExportTemplateFuzz SOURCE exchange/ExportTemplateFuzz.cpp LIBS vr_desktop_exchange)
vr_add_fuzz(ExportInfoFuzz SOURCE exchange/ExportInfoFuzz.cpp LIBS vr_desktop_exchange)
vr_add_fuzz(ExportImportRecordFuzz SOURCE exchange/ExportImportRecordFuzz.cpp LIBS vr_desktop_exchange)

# The previewer's settings stream, its own picture decoders and its text reading.
vr_add_fuzz(PreviewerSettingsFuzz SOURCE view/PreviewerSettingsFuzz.cpp LIBS vr_view_previewer)
vr_add_fuzz(PictureDecodersFuzz SOURCE view/PictureDecodersFuzz.cpp LIBS vr_view_previewer)
vr_add_fuzz(TextReaderFuzz SOURCE view/TextReaderFuzz.cpp LIBS vr_view_previewer)
# The web viewer's saved state and the page-information lists on snapshot JSON.
vr_add_fuzz(WebOptionsFuzz SOURCE view/WebOptionsFuzz.cpp LIBS vr_view_previewer)
vr_add_fuzz(PageInfoFuzz SOURCE view/PageInfoFuzz.cpp LIBS vr_view_previewer)
# The recorder's stored recordings: the action list and the unwrapped body.
vr_add_fuzz(StoredRecordingFuzz SOURCE view/StoredRecordingFuzz.cpp LIBS vr_view_recorder)

# The web tools' streams and the pop-up list file reader.
vr_add_fuzz(WebStreamsFuzz SOURCE web/WebStreamsFuzz.cpp LIBS vr_desktop_web)
vr_add_fuzz(PopupListFileFuzz SOURCE web/PopupListFileFuzz.cpp LIBS vr_desktop_web)

# Write the list for tools/fuzz once every target is known (new targets go
# above this).
get_property(targets GLOBAL PROPERTY VR_FUZZ_TARGETS)
file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets.txt "")
foreach(t IN LISTS targets)
  file(APPEND ${CMAKE_BINARY_DIR}/fuzz-targets.txt "${t}\n")
endforeach()
