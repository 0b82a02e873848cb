# Turns a res/*.strings file into a C++ source that registers the table.
# Run as: cmake -DIN=<file.strings> -DOUT=<file.cpp> -DTABLE=<name> -P StringTableGen.cmake
# The file format and its escapes are described in platform/ui/StringTable.h.
cmake_minimum_required(VERSION 3.25)

# The reason goes out unwrapped, one line, so that editors and tests can read it.
function(fail text)
  message(NOTICE "${text}")
  message(FATAL_ERROR "string table ${TABLE} not generated")
endfunction()

if(NOT IN OR NOT OUT OR NOT TABLE)
  fail("StringTableGen: IN, OUT and TABLE are required")
endif()
if(NOT TABLE MATCHES "^[A-Za-z0-9_.-]+$")
  fail("StringTableGen: bad table name '${TABLE}'")
endif()

file(READ "${IN}" content)

# CMake lists split on ';', not after a backslash and not inside brackets:
# park those characters on control codes that no text may hold, then restore
# them.
string(ASCII 1 SEMI)
string(ASCII 2 LBR)
string(ASCII 3 RBR)
string(ASCII 4 BSL)
string(ASCII 13 CR)
if(content MATCHES "[${SEMI}${LBR}${RBR}${BSL}]")
  fail("${IN}: control characters are not allowed")
endif()
string(REPLACE "\\" "${BSL}" content "${content}")
string(REPLACE ";" "${SEMI}" content "${content}")
string(REPLACE "[" "${LBR}" content "${content}")
string(REPLACE "]" "${RBR}" content "${content}")
string(REPLACE "${CR}" "" content "${content}")
string(REPLACE "\n" ";" lines "${content}")

set(body "")
set(count 0)
set(lineno 0)
foreach(line IN LISTS lines)
  math(EXPR lineno "${lineno} + 1")
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(NOT line MATCHES "^([0-9]+)\t(.*)$")
    fail("${IN}:${lineno}: expected <id><TAB><text>")
  endif()
  set(idtext "${CMAKE_MATCH_1}")
  set(text "${CMAKE_MATCH_2}")
  string(LENGTH "${idtext}" idlen)
  if(idlen GREATER 5)
    fail("${IN}:${lineno}: id ${idtext} is out of range")
  endif()
  math(EXPR id "${idtext}")
  if(id GREATER 65535)
    fail("${IN}:${lineno}: id ${id} is out of range")
  endif()
  if(DEFINED seen_${id})
    fail("${IN}:${lineno}: id ${id} already given on line ${seen_${id}}")
  endif()
  set(seen_${id} ${lineno})

  # Only \n, \t and \\ are escapes; they are also C++ escapes, so the text goes
  # into the literal as it stands once quotes are escaped.
  string(REPLACE "${BSL}${BSL}" "" probe "${text}")
  if(probe MATCHES "${BSL}([^nt]|$)")
    fail("${IN}:${lineno}: unknown escape in text (only \\n, \\t and \\\\ are known)")
  endif()
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "${SEMI}" ";" text "${text}")
  string(REPLACE "${LBR}" "[" text "${text}")
  string(REPLACE "${RBR}" "]" text "${text}")
  string(REPLACE "${BSL}" "\\" text "${text}")
  string(APPEND body "    {${id}, \"${text}\"},\n")
  math(EXPR count "${count} + 1")
endforeach()

if(count EQUAL 0)
  set(array "constexpr const pf::StringTable::Entry *kEntries = nullptr;\n")
  set(size "0")
else()
  set(array "constexpr pf::StringTable::Entry kEntries[] = {\n${body}};\n")
  set(size "std::size(kEntries)")
endif()

set(source "// Generated from ${IN}; edit that file instead.
#include \"platform/ui/StringTable.h\"

#include <iterator>

namespace {
${array}
const pf::StringTable::Registration kRegistration(u\"${TABLE}\", kEntries, ${size});
} // namespace
")

# Rewrite only on change so that dependants do not rebuild for nothing.
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL source)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${source}")
