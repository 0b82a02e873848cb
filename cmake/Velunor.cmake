# Helpers shared by every folder's CMakeLists.txt.

set(VR_WARNINGS -Wall -Wextra -Wno-unused-parameter -Winvalid-pch)
option(VR_WERROR "Treat warnings as errors (CI)" OFF)
if(VR_WERROR)
  list(APPEND VR_WARNINGS -Werror)
endif()
# A tree of its own built under a sanitizer (tools/sanitize): address (with
# the undefined-behaviour checks, each fatal, so a report fails its test) or
# thread. Every target gets it, the self-extractor stub included.
set(VR_SANITIZE "" CACHE STRING "Sanitized tree: address or thread (tools/sanitize)")
if(VR_SANITIZE STREQUAL "address")
  set(VR_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
elseif(VR_SANITIZE STREQUAL "thread")
  set(VR_SANITIZE_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
elseif(VR_SANITIZE)
  message(FATAL_ERROR "VR_SANITIZE is address or thread, not ${VR_SANITIZE}")
endif()
if(VR_SANITIZE_FLAGS)
  # gcc 12 crashes in its interprocedural constant propagation on the
  # sanitized -O3 file of desktop/file.
  add_compile_options(${VR_SANITIZE_FLAGS} $<$<CXX_COMPILER_ID:GNU>:-fno-ipa-cp>)
  add_link_options(${VR_SANITIZE_FLAGS})
endif()
# The self-extractor stub's fixed size: 0x2E000 bytes; a sanitized stub is
# some 20 times larger and gets a size of its own. The stub's padding, the
# engine's AL_SELF_EXTRACTING_CODE_SIZE and the tests take this one value.
if(VR_SANITIZE)
  set(VR_SFX_SIZE 8388608)
else()
  set(VR_SFX_SIZE 188416)
endif()
# A sanitized test runs several times slower (its own waits are scaled by
# VR_TEST_TIME_SCALE): CTest's limits grow with it.
if(VR_SANITIZE)
  set(VR_TEST_TIMEOUT_SCALE 3)
else()
  set(VR_TEST_TIMEOUT_SCALE 1)
endif()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/sfx/StubSize.h
  CONTENT "#pragma once\n// Made by cmake/Velunor.cmake: the self-extractor stub's size in bytes.\n#define VR_SFX_STUB_SIZE ${VR_SFX_SIZE}\n")

# The ASan options of the tests that start the web engine (vr_add_test's
# WEB_ENGINE): Chromium inside libQt6WebEngineCore frees some of its objects
# through a base class of another size, so that one check is left off there
# (the library is not ours to mend); and allocations are unwound in full, so
# that the leaks Chromium's threads keep (through fontconfig and the GL
# stack, built without frame pointers) show the library that tools/asan.supp
# names.
set(VR_WEB_ENGINE_ASAN "ASAN_OPTIONS=string_append::new_delete_type_mismatch=0:fast_unwind_on_malloc=0")

set_property(GLOBAL PROPERTY VR_HEADLESS_TARGETS "")
set_property(GLOBAL PROPERTY VR_PCH_TARGETS "")
# Product targets made without vr_add_library or vr_add_program (the
# self-extractor), which the layer check holds too.
set_property(GLOBAL PROPERTY VR_LAYER_TARGETS "")

# Qt Core's headers dominate the compile time of nearly every source; they are
# precompiled once (vr_pch_core) and every product library reuses them. Targets
# that reach Qt Widgets reuse a second set that adds the widget headers.
set(VR_CORE_PCH <QtCore/QByteArray> <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash>
  <QtCore/QMap> <QtCore/QFile> <QtCore/QFileInfo> <QtCore/QDir> <QtCore/QLoggingCategory> <QtCore/QDebug>
  <functional> <memory> <string> <vector>)
set(VR_WIDGETS_PCH ${VR_CORE_PCH} <QtGui/QPainter> <QtGui/QImage> <QtGui/QPixmap> <QtGui/QIcon>
  <QtWidgets/QWidget> <QtWidgets/QDialog> <QtWidgets/QLabel> <QtWidgets/QPushButton> <QtWidgets/QLayout>
  <QtWidgets/QBoxLayout> <QtWidgets/QApplication> <QtWidgets/QMessageBox> <QtWidgets/QLineEdit>
  <QtWidgets/QCheckBox> <QtWidgets/QComboBox> <QtWidgets/QMainWindow>)

# Automoc only where a file asks for it: a target without Q_OBJECT, Q_GADGET or
# Q_NAMESPACE gets no autogen step and no mocs_compilation object. Headers are
# found beside their sources, as automoc finds them.
function(_vr_set_automoc target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(files "")
  foreach(src IN LISTS sources)
    if(NOT IS_ABSOLUTE "${src}")
      set(src ${dir}/${src})
    endif()
    list(APPEND files ${src})
    get_filename_component(base ${src} NAME_WE)
    get_filename_component(sdir ${src} DIRECTORY)
    foreach(h ${sdir}/${base}.h ${sdir}/${base}_p.h)
      if(EXISTS ${h})
        list(APPEND files ${h})
      endif()
    endforeach()
  endforeach()
  foreach(f IN LISTS files)
    if(EXISTS ${f})
      file(STRINGS ${f} hits REGEX "^[ \t]*(Q_OBJECT|Q_GADGET|Q_NAMESPACE)" LIMIT_COUNT 1)
      if(hits)
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
        return()
      endif()
    endif()
  endforeach()
endfunction()

# vr_add_library(name [HEADLESS] [SHARED] SOURCES ... LIBS ...)
#   HEADLESS: the target may link QtCore at most (QtGui is allowed with GUI_IMAGES
#   for stores that hold pictures; QImage needs no display).
function(vr_add_library name)
  cmake_parse_arguments(A "HEADLESS;SHARED;GUI_IMAGES" "" "SOURCES;LIBS;PUBLIC_LIBS" ${ARGN})
  if(A_SHARED OR name IN_LIST VR_SHARED_LAYERS)
    add_library(${name} SHARED ${A_SOURCES})
    # Every shared library of the products is installed beside the programs.
    set_property(GLOBAL APPEND PROPERTY VR_SHARED_LIBRARIES ${name})
    # Header constants shared as unique symbols would pin a library loaded by
    # name in memory after it is closed.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
    # Everything a library uses is linked to it, so that a missing link fails
    # the build, not the first program that loads the library.
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  vr_product_flags(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_PUBLIC_LIBS} PRIVATE ${A_LIBS})
  _vr_set_automoc(${name})
  # Which shared set it reuses is decided once every target exists
  # (vr_assign_precompiled_headers), from what the target reaches.
  set_property(GLOBAL APPEND PROPERTY VR_PCH_TARGETS ${name})
  if(A_HEADLESS)
    set_property(GLOBAL APPEND PROPERTY VR_HEADLESS_TARGETS ${name})
    set_property(TARGET ${name} PROPERTY VR_ALLOW_GUI ${A_GUI_IMAGES})
  endif()
endfunction()

# vr_add_program(name SOURCES ... LIBS ...)
function(vr_add_program name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  vr_product_flags(${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  set_target_properties(${name} PROPERTIES BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN")
  _vr_set_automoc(${name})
  set_property(GLOBAL APPEND PROPERTY VR_PCH_TARGETS ${name})
  _vr_needs_web_engine(${name})
endfunction()

# The web bridge loads the engine's library by name (platform/web): a program
# or test that may show a page gets it built, as it would a library it links.
function(_vr_needs_web_engine name)
  if(TARGET pf_web_engine)
    add_dependencies(${name} pf_web_engine)
  endif()
endfunction()

function(vr_product_flags name)
  target_compile_options(${name} PRIVATE ${VR_PRODUCT_OPT} ${VR_WARNINGS})
  # Every byte-to-text step names its encoding.
  target_compile_definitions(${name} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
endfunction()

# Test code is built for a short compile, not for speed.
function(vr_test_flags name)
  target_compile_options(${name} PRIVATE ${VR_TEST_OPT} ${VR_WARNINGS})
endfunction()

# vr_add_test(name [GUI] [WHOLE] [WEB_ENGINE] SOURCES ... LIBS ...)
#   GUI: the test main makes a QApplication (offscreen); otherwise a QCoreApplication.
#   WHOLE: one CTest test for the whole suite (where process start dominates).
#   WEB_ENGINE: the test starts the web engine (pages load in it).
function(vr_add_test name)
  cmake_parse_arguments(A "GUI;WHOLE;WEB_ENGINE" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  vr_test_flags(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  if(A_GUI)
    target_link_libraries(${name} PRIVATE vr_test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE vr_test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_precompile_headers(${name} REUSE_FROM vr_test_main_core)
  _vr_set_automoc(${name})
  _vr_needs_web_engine(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                                           BUILD_RPATH "${CMAKE_BINARY_DIR}/bin")
  # The test main knows the source and program folders (compiled in), so only
  # one variable travels through CTest.
  set(env "QT_QPA_PLATFORM=offscreen")
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  math(EXPR A_TIMEOUT "${A_TIMEOUT} * ${VR_TEST_TIMEOUT_SCALE}")
  set(props ENVIRONMENT "${env}" TIMEOUT ${A_TIMEOUT})
  if(A_WEB_ENGINE AND VR_SANITIZE STREQUAL "address")
    list(APPEND props ENVIRONMENT_MODIFICATION "${VR_WEB_ENGINE_ASAN}")
  endif()
  if(A_WHOLE)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ${props})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${props})
  endif()
endfunction()

# The two shared precompiled-header sets, built once with the product flags.
function(vr_add_precompiled_header_sets)
  set(stub ${CMAKE_BINARY_DIR}/vr_pch_stub.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// Only carries the shared precompiled headers.\n")
  endif()
  add_library(vr_pch_core STATIC ${stub})
  vr_product_flags(vr_pch_core)
  target_link_libraries(vr_pch_core PRIVATE Qt6::Core)
  target_precompile_headers(vr_pch_core PRIVATE ${VR_CORE_PCH})
  add_library(vr_pch_widgets STATIC ${stub})
  vr_product_flags(vr_pch_widgets)
  target_link_libraries(vr_pch_widgets PRIVATE Qt6::Widgets)
  target_precompile_headers(vr_pch_widgets PRIVATE ${VR_WIDGETS_PCH})
endfunction()

# Gives every product target the shared set it can use: the widget set when it
# reaches Qt Widgets, the core set otherwise. Called once all targets exist.
function(vr_assign_precompiled_headers)
  get_property(targets GLOBAL PROPERTY VR_PCH_TARGETS)
  set(core_users "")
  set(widget_users "")
  foreach(t IN LISTS targets)
    set(reached "")
    _vr_collect_links(${t} reached)
    if(Qt6::Widgets IN_LIST reached)
      target_precompile_headers(${t} REUSE_FROM vr_pch_widgets)
      list(APPEND widget_users ${t})
    elseif(Qt6::Core IN_LIST reached)
      target_precompile_headers(${t} REUSE_FROM vr_pch_core)
      list(APPEND core_users ${t})
    endif()
  endforeach()
  list(LENGTH core_users nc)
  list(LENGTH widget_users nw)
  message(STATUS "Precompiled headers: Qt Core set for ${nc} targets, Qt Widgets set for ${nw}, tests' set for every test")
endfunction()

# Fails the configure when a headless target reaches Qt Gui or Widgets.
function(_vr_collect_links target out)
  set(seen ${${out}})
  if(NOT TARGET ${target} OR target IN_LIST seen)
    return()
  endif()
  list(APPEND seen ${target})
  get_target_property(type ${target} TYPE)
  set(libs "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(l ${target} LINK_LIBRARIES)
    if(l)
      list(APPEND libs ${l})
    endif()
  endif()
  get_target_property(il ${target} INTERFACE_LINK_LIBRARIES)
  if(il)
    list(APPEND libs ${il})
  endif()
  foreach(lib IN LISTS libs)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    _vr_collect_links(${lib} seen)
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(vr_check_headless_targets)
  get_property(targets GLOBAL PROPERTY VR_HEADLESS_TARGETS)
  foreach(t IN LISTS targets)
    set(reached "")
    _vr_collect_links(${t} reached)
    get_target_property(allow_gui ${t} VR_ALLOW_GUI)
    foreach(bad Qt6::Widgets Qt6::WebEngineWidgets Qt6::Gui Qt6::PrintSupport)
      if(bad STREQUAL "Qt6::Gui" AND allow_gui)
        continue()
      endif()
      if(bad IN_LIST reached)
        message(FATAL_ERROR "${t} is a headless target but links ${bad}")
      endif()
    endforeach()
  endforeach()
  _vr_check_layers()
endfunction()

# The layers beyond what CMake sees (cmake/LayerCheck.py): UI includes in
# headless targets, through the tree's own headers; platform targets linking
# above the platform; archive linking desktop; cycles between product folders;
# a link against the order of VR_FOLDERS; a header whose code a target uses
# without linking the target that has it.
set(VR_LAYER_CHECK ${CMAKE_CURRENT_LIST_DIR}/LayerCheck.py)
find_program(VR_PYTHON3 python3 REQUIRED)
get_target_property(_vr_qt_dirs Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
set(VR_LAYER_QT_INCLUDES "")
foreach(d IN LISTS _vr_qt_dirs)
  if(d MATCHES "/QtCore$")
    get_filename_component(VR_LAYER_QT_INCLUDES ${d} DIRECTORY)
  endif()
endforeach()
function(_vr_check_layers)
  get_property(targets GLOBAL PROPERTY VR_PCH_TARGETS)
  get_property(others GLOBAL PROPERTY VR_LAYER_TARGETS)
  list(APPEND targets ${others})
  get_property(headless GLOBAL PROPERTY VR_HEADLESS_TARGETS)
  set(manifest "")
  foreach(t IN LISTS targets)
    get_target_property(dir ${t} SOURCE_DIR)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${dir})
    set(is_headless 0)
    set(gui 0)
    if(t IN_LIST headless)
      set(is_headless 1)
      get_target_property(allow_gui ${t} VR_ALLOW_GUI)
      if(allow_gui)
        set(gui 1)
      endif()
    endif()
    get_target_property(sources ${t} SOURCES)
    set(files "")
    foreach(src IN LISTS sources)
      if(NOT IS_ABSOLUTE "${src}")
        set(src ${dir}/${src})
      endif()
      if(EXISTS ${src})
        list(APPEND files ${src})
      endif()
    endforeach()
    set(links "")
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(l ${t} ${prop})
      foreach(lib IN LISTS l)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
        string(REGEX REPLACE "^\\$<LINK_LIBRARY:[A-Z_]+,(.*)>$" "\\1" lib "${lib}")
        if(TARGET ${lib})
          list(APPEND links ${lib})
        endif()
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES links)
    # Everything it reaches, through libraries the manifest does not list
    # (interface libraries, string tables) too.
    set(reached "")
    _vr_collect_links(${t} reached)
    list(REMOVE_ITEM reached ${t})
    string(JOIN "\t" line ${t} "${folder}" ${is_headless} ${gui} "${files}" "${links}" "${reached}")
    string(APPEND manifest "${line}\n")
  endforeach()
  set(path ${CMAKE_BINARY_DIR}/layers.manifest)
  file(WRITE ${path} "${manifest}")
  string(JOIN "\n" order ${VR_FOLDERS})
  file(WRITE ${CMAKE_BINARY_DIR}/layers.order "${order}\n")
  execute_process(COMMAND ${VR_PYTHON3} ${VR_LAYER_CHECK} ${path} ${CMAKE_SOURCE_DIR} ${VR_LAYER_QT_INCLUDES}
    --order ${CMAKE_BINARY_DIR}/layers.order --graph
    RESULT_VARIABLE rc OUTPUT_VARIABLE graph ERROR_VARIABLE problems)
  file(WRITE ${CMAKE_BINARY_DIR}/layers.graph "${graph}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "The layers do not hold:\n${problems}")
  endif()
  message(STATUS "Layer check: the layers hold (folder graph in layers.graph)")
endfunction()

# vr_add_string_table(<target> <table-name> <file.strings>)
#   Compiles a res/*.strings file (format in platform/ui/strings/StringTable.h) into a
#   table registered when the module starts, and its named ids into the header
#   "strings/<table-name>.h" (build folder), which the code that names ids
#   includes. <target> is a program, a shared library or a static library that
#   gets the table; when no such target exists yet, <target> is made as a
#   library holding only the table, for deliverables and tests to link. The
#   table goes in whole (no object is dropped by the linker, since nothing
#   refers to it by name). Targets that link <target> see the header.
set(VR_STRINGS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/StringTableGen.py)
set(VR_STRINGS_INCLUDE ${CMAKE_BINARY_DIR}/generated)
function(vr_add_string_table target table file)
  get_filename_component(src ${file} ABSOLUTE)
  string(MAKE_C_IDENTIFIER "${target}_${table}" id)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/strings_${id}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${VR_PYTHON3} ${VR_STRINGS_SCRIPT} ${src} ${table} --source ${out}
    DEPENDS ${src} ${VR_STRINGS_SCRIPT}
    COMMENT "String table ${table} from ${file}"
    VERBATIM)
  # One header per table, however many modules carry the table.
  get_property(table_file GLOBAL PROPERTY VR_STRING_TABLE_${table})
  if(NOT table_file)
    set_property(GLOBAL PROPERTY VR_STRING_TABLE_${table} ${src})
    set(header ${VR_STRINGS_INCLUDE}/strings/${table}.h)
    add_custom_command(OUTPUT ${header}
      COMMAND ${VR_PYTHON3} ${VR_STRINGS_SCRIPT} ${src} ${table} --header ${header}
      DEPENDS ${src} ${VR_STRINGS_SCRIPT}
      COMMENT "String ids of ${table} from ${file}"
      VERBATIM)
    add_custom_target(vr_string_ids_${table} DEPENDS ${header})
  elseif(NOT table_file STREQUAL src)
    message(FATAL_ERROR "String table ${table} comes from ${table_file} and ${src}")
  endif()
  set(lib vr_strings_${id})
  add_library(${lib} STATIC ${out})
  set_target_properties(${lib} PROPERTIES AUTOMOC OFF)
  vr_product_flags(${lib})
  # A program that compiles the registry in (the self-extractor, a module
  # alone) links no library of ours for it.
  set(strings pf_strings)
  if(TARGET ${target})
    get_target_property(own ${target} VR_OWN_STRING_REGISTRY)
    if(own)
      set(strings Qt6::Core)
      target_include_directories(${lib} PRIVATE ${CMAKE_SOURCE_DIR})
    endif()
  endif()
  target_link_libraries(${lib} PRIVATE ${strings})
  target_include_directories(${lib} INTERFACE ${VR_STRINGS_INCLUDE})
  add_dependencies(${lib} vr_string_ids_${table})
  if(TARGET ${target})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>" ${strings})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_include_directories(${target} PRIVATE ${VR_STRINGS_INCLUDE})
    else()
      target_include_directories(${target} PUBLIC ${VR_STRINGS_INCLUDE})
    endif()
    add_dependencies(${target} vr_string_ids_${table})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>" pf_strings)
    target_include_directories(${target} INTERFACE ${VR_STRINGS_INCLUDE})
    add_dependencies(${target} vr_string_ids_${table})
  endif()
endfunction()
