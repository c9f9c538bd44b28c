# Include rules between the layers of the code base.
#
# Every library sees only the headers of the libraries it links. The headers of a library are
# staged at configure time as symbolic links in a tree of its own in the build folder
# (build/layers/<library>/core/db/query.h links to src/core/db/query.h), and that tree, never
# src/ itself, is the library's include directory. Sources keep including by the path from
# src/ ("core/db/query.h"); an include of a layer the library does not link finds no such
# file and fails to build. docs/libraries.md has the map.

# nexor_stage_headers(<target> <PUBLIC|INTERFACE> <header>...)
# The headers, absolute paths under src/, become the include tree that <target> and the
# targets linking it see.
function(nexor_stage_headers target scope)
  set(tree ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${tree})
  file(MAKE_DIRECTORY ${tree})
  foreach(header IN LISTS ARGN)
    cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${CMAKE_SOURCE_DIR}/src OUTPUT_VARIABLE relative)
    cmake_path(GET relative PARENT_PATH folder)
    file(MAKE_DIRECTORY ${tree}/${folder})
    file(CREATE_LINK ${header} ${tree}/${relative} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${tree})
endfunction()

# An include written relative to the including file ("../db/x.h", or "sqlite/x.h" from
# core/db) would find its header beside the source and step around the trees: the sources of
# src/ name a header either by its path from src/ or, in the same folder, by its name alone.
function(nexor_check_include_paths)
  foreach(source IN LISTS ARGN)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*/")
    foreach(line IN LISTS includes)
      if(NOT line MATCHES "\"(core|erp|module|host)/")
        message(FATAL_ERROR "${source}: ${line}\n  includes by a relative path; name the header by its path from src/")
      endif()
    endforeach()
  endforeach()
endfunction()

# nexor_add_layer(<target> <SHARED|STATIC|OBJECT> SOURCES <file>... [PUBLIC <lib>...] [PRIVATE <lib>...])
# A library of one layer: its sources and headers, its headers staged as its include tree,
# and the layers it stands on.
function(nexor_add_layer target kind)
  cmake_parse_arguments(PARSE_ARGV 2 LAYER "" "" "SOURCES;PUBLIC;PRIVATE")
  nexor_check_include_paths(${LAYER_SOURCES})
  add_library(${target} ${kind} ${LAYER_SOURCES})
  # Every symbol is exported by default; no <target>_EXPORTS macro, so that the layers can
  # share their precompiled headers.
  set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
  set(headers ${LAYER_SOURCES})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  nexor_stage_headers(${target} PUBLIC ${headers})
  target_link_libraries(${target} PUBLIC ${LAYER_PUBLIC} PRIVATE ${LAYER_PRIVATE})
endfunction()

# Precompiled headers: the Qt and standard headers most sources include, parsed once per
# group of targets compiled alike instead of once per source. -Winvalid-pch (an error with
# the others) stops the build when a target's flags no longer fit the group it shares with.
set(NEXOR_PCH_CORE
  <QByteArray> <QDateTime> <QHash> <QObject> <QPointer> <QRegularExpression> <QString>
  <QStringList> <QVariant>
  <algorithm> <cmath> <functional> <memory> <optional> <utility> <vector>)
set(NEXOR_PCH_WIDGETS ${NEXOR_PCH_CORE}
  <QAction> <QApplication> <QComboBox> <QGridLayout> <QHBoxLayout> <QHeaderView> <QKeyEvent>
  <QLabel> <QLineEdit> <QPainter> <QPushButton> <QTableView> <QToolBar> <QToolButton>
  <QVBoxLayout> <QWidget>)
set(NEXOR_PCH_TESTS_CORE ${NEXOR_PCH_CORE} <gtest/gtest.h>)
set(NEXOR_PCH_TESTS ${NEXOR_PCH_WIDGETS} <gtest/gtest.h>)

# nexor_precompile(<target> CORE|WIDGETS|TESTS_CORE|TESTS [FROM <target>])
# The group's headers, precompiled for <target>, or taken from the target that precompiled
# them with the same flags.
function(nexor_precompile target group)
  cmake_parse_arguments(PARSE_ARGV 2 PCH "" "FROM" "")
  if(PCH_FROM)
    target_precompile_headers(${target} REUSE_FROM ${PCH_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${NEXOR_PCH_${group}})
  endif()
endfunction()
