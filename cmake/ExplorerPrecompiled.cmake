# Precompiled headers: the standard library, Qt and GoogleTest are parsed once per kind of
# target instead of once per source file. GCC takes a precompiled header only where it was
# built with the same defines and position independence, so there is one per kind: how
# much of Qt the target sees, and whether it is a test. Every target of a kind reuses it.

set(EXPLORER_PCH_STD
    <algorithm> <chrono> <cstdint> <filesystem> <fstream> <functional> <map> <memory>
    <optional> <set> <sstream> <string> <string_view> <unordered_map> <utility> <vector>)
set(EXPLORER_PCH_CORE ${EXPLORER_PCH_STD} <QCoreApplication> <QObject> <QString>)
set(EXPLORER_PCH_WIDGETS
    ${EXPLORER_PCH_CORE} <QApplication> <QComboBox> <QDialog> <QDialogButtonBox> <QFormLayout>
    <QHeaderView> <QLabel> <QLineEdit> <QListWidget> <QMdiArea> <QMenu> <QPushButton>
    <QTreeView> <QTreeWidget> <QVBoxLayout> <QWidget>)

# How much of Qt a target compiles against through `deps`: widgets, core or none.
function(explorer_qt_level out)
    set(level none)
    set(pending ${ARGN})
    set(seen)
    while(pending)
        list(POP_FRONT pending dep)
        if(dep IN_LIST seen OR dep MATCHES "^\\$<") # link-only entries bring no defines
            continue()
        endif()
        list(APPEND seen ${dep})
        if(dep MATCHES "^Qt6::(Widgets|Gui|PrintSupport|Svg)$")
            set(level widgets)
            break()
        elseif(dep STREQUAL "Qt6::Core")
            set(level core)
        elseif(TARGET ${dep} AND NOT dep MATCHES "::")
            get_target_property(links ${dep} INTERFACE_LINK_LIBRARIES)
            if(links)
                list(APPEND pending ${links})
            endif()
        endif()
    endwhile()
    set(${out} ${level} PARENT_SCOPE)
endfunction()

option(EXPLORER_PRECOMPILED_HEADERS "Parse the standard library, Qt and GoogleTest once per kind of target" ON)

# Gives `target` the precompiled header of its kind, building that header on first use.
# TEST: a GoogleTest program. The remaining arguments are the target's dependencies.
function(explorer_precompile target)
    if(NOT EXPLORER_PRECOMPILED_HEADERS)
        return()
    endif()
    cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
    explorer_qt_level(level ${ARG_UNPARSED_ARGUMENTS})
    set(libs)
    if(level STREQUAL "widgets")
        set(headers ${EXPLORER_PCH_WIDGETS})
        set(libs Qt6::Widgets)
    elseif(level STREQUAL "core")
        set(headers ${EXPLORER_PCH_CORE})
        set(libs Qt6::Core)
    else()
        set(headers ${EXPLORER_PCH_STD})
    endif()
    set(pch explorer_pch_${level})
    if(ARG_TEST)
        list(APPEND headers <gtest/gtest.h>)
        list(APPEND libs GTest::gtest)
        string(APPEND pch _test)
    endif()
    if(NOT TARGET ${pch})
        set(anchor ${PROJECT_BINARY_DIR}/pch/${pch}.cpp)
        file(CONFIGURE OUTPUT ${anchor} CONTENT "")
        add_library(${pch} OBJECT ${anchor})
        target_link_libraries(${pch} PRIVATE ${libs})
        target_precompile_headers(${pch} PRIVATE ${headers})
        set_target_properties(${pch} PROPERTIES AUTOMOC OFF)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()
