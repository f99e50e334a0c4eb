# The resource bundle "Corvane": QML documents, icons, the application font, the compiled
# translations and qtquickcontrols2.conf, at the resource paths the program uses
# (qrc:/src/main.qml, qrc:/res/icons/..., :/res/i18n/Corvane_xx_XX.qm, ...).
#
# The .qrc file is written at configure time from the files present in the tree, so adding a QML
# document or an icon needs no edit here (the globs re-run when files are added). The .qm files are
# compiled by lrelease at build time from res/i18n/*.ts and are never committed.

set(CORVANE_LANGUAGES zh_CN en_US ru_RU tr_TR es_ES ko_KR fr_FR pt_PT it_IT)

set(CORVANE_TS_FILES)
foreach(lang IN LISTS CORVANE_LANGUAGES)
    list(APPEND CORVANE_TS_FILES ${PROJECT_SOURCE_DIR}/res/i18n/Corvane_${lang}.ts)
endforeach()

# lrelease at build time; the outputs live in the build tree only.
set(CORVANE_QM_DIR ${CMAKE_BINARY_DIR}/i18n)
file(MAKE_DIRECTORY ${CORVANE_QM_DIR})
set_source_files_properties(${CORVANE_TS_FILES} PROPERTIES OUTPUT_LOCATION ${CORVANE_QM_DIR})
qt5_add_translation(CORVANE_QM_FILES ${CORVANE_TS_FILES})

# `cmake --build build --target ts` rewrites the .ts files from the QML sources (lupdate).
# Kept as its own target so that a clean never touches the translation sources.
add_custom_target(ts
    COMMAND Qt5::lupdate -locations none -no-obsolete ${PROJECT_SOURCE_DIR}/src -ts ${CORVANE_TS_FILES}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Updating the translation sources from the QML documents"
    VERBATIM)

file(GLOB_RECURSE CORVANE_QML_FILES CONFIGURE_DEPENDS
    RELATIVE ${PROJECT_SOURCE_DIR}
    ${PROJECT_SOURCE_DIR}/src/*.qml ${PROJECT_SOURCE_DIR}/src/*.js ${PROJECT_SOURCE_DIR}/src/*qmldir)
file(GLOB_RECURSE CORVANE_ICON_FILES CONFIGURE_DEPENDS
    RELATIVE ${PROJECT_SOURCE_DIR}
    ${PROJECT_SOURCE_DIR}/res/icons/*.png)
file(GLOB CORVANE_FONT_FILES CONFIGURE_DEPENDS
    RELATIVE ${PROJECT_SOURCE_DIR}
    ${PROJECT_SOURCE_DIR}/res/fonts/*.ttf)

set(CORVANE_QRC ${CMAKE_BINARY_DIR}/Corvane.qrc)
set(_qrc "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n")
set(CORVANE_RESOURCE_DEPENDS)
foreach(f IN LISTS CORVANE_QML_FILES CORVANE_ICON_FILES CORVANE_FONT_FILES)
    string(APPEND _qrc "  <file alias=\"${f}\">${PROJECT_SOURCE_DIR}/${f}</file>\n")
    list(APPEND CORVANE_RESOURCE_DEPENDS ${PROJECT_SOURCE_DIR}/${f})
endforeach()
string(APPEND _qrc "  <file alias=\"qtquickcontrols2.conf\">${PROJECT_SOURCE_DIR}/qtquickcontrols2.conf</file>\n")
list(APPEND CORVANE_RESOURCE_DEPENDS ${PROJECT_SOURCE_DIR}/qtquickcontrols2.conf)
foreach(qm IN LISTS CORVANE_QM_FILES)
    get_filename_component(_name ${qm} NAME)
    string(APPEND _qrc "  <file alias=\"res/i18n/${_name}\">${qm}</file>\n")
endforeach()
string(APPEND _qrc "</qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT ${CORVANE_QRC} CONTENT "${_qrc}" @ONLY)

# The QML documents are compiled ahead of time by qmlcachegen (CORVANE_QML_CACHE, on by default),
# so that the board does not compile them at every start. The compiled units are linked into the
# program; the loader qmlcachegen writes defines qInitResources_Corvane and registers the remaining
# files (icons, font, translations, and the QML sources themselves) under the name Corvane_qmlcache.
option(CORVANE_QML_CACHE "Compile the QML documents ahead of time" ON)

get_target_property(_corvane_rcc Qt5::rcc IMPORTED_LOCATION)
get_filename_component(_corvane_qt_bin ${_corvane_rcc} DIRECTORY)
find_program(CORVANE_QMLCACHEGEN qmlcachegen HINTS ${_corvane_qt_bin} NO_DEFAULT_PATH)

set(CORVANE_RESOURCE_SOURCES)
set(_rcc_input ${CORVANE_QRC})
set(_rcc_name Corvane)
if(CORVANE_QML_CACHE AND CORVANE_QMLCACHEGEN)
    set(_filtered_qrc ${CMAKE_BINARY_DIR}/Corvane_qmlcache.qrc)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/qmlcache)
    # Written anew at every configure, but replaced only when it changed, so that a configure
    # alone does not make rcc (and every link after it) run again.
    execute_process(COMMAND ${CORVANE_QMLCACHEGEN} --filter-resource-file ${CORVANE_QRC} -o ${_filtered_qrc}.new
                    RESULT_VARIABLE _filter_result)
    if(NOT _filter_result EQUAL 0)
        message(FATAL_ERROR "qmlcachegen could not filter ${CORVANE_QRC}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_filtered_qrc}.new ${_filtered_qrc})
    file(REMOVE ${_filtered_qrc}.new)
    foreach(f IN LISTS CORVANE_QML_FILES)
        if(f MATCHES "\\.(qml|js)$")
            string(REGEX REPLACE "\\.qml$" "_qml" _unit ${f})
            string(REGEX REPLACE "\\.js$" "_js" _unit ${_unit})
            string(REPLACE "/" "_" _unit ${_unit})
            set(_unit_cpp ${CMAKE_BINARY_DIR}/qmlcache/${_unit}.cpp)
            add_custom_command(
                OUTPUT ${_unit_cpp}
                COMMAND ${CORVANE_QMLCACHEGEN} --resource=${CORVANE_QRC} ${PROJECT_SOURCE_DIR}/${f} -o ${_unit_cpp}
                DEPENDS ${PROJECT_SOURCE_DIR}/${f} ${CORVANE_QRC}
                COMMENT "Compiling ${f}"
                VERBATIM)
            list(APPEND CORVANE_RESOURCE_SOURCES ${_unit_cpp})
        endif()
    endforeach()
    set(_loader ${CMAKE_BINARY_DIR}/qmlcache/qmlcache_loader.cpp)
    add_custom_command(
        OUTPUT ${_loader}
        COMMAND ${CORVANE_QMLCACHEGEN} --resource-file-mapping=${CORVANE_QRC}=${_filtered_qrc} ${CORVANE_QRC} -o ${_loader}
        DEPENDS ${CORVANE_QRC}
        VERBATIM)
    list(APPEND CORVANE_RESOURCE_SOURCES ${_loader})
    set(_rcc_input ${_filtered_qrc})
    set(_rcc_name Corvane_qmlcache)
endif()

# rcc is run directly (not through qt5_add_resources) because the .qm inputs are build outputs
# that do not exist yet at configure time. zlib rather than Debian's zstd default, so that the
# bundle reads the same on the board.
set(CORVANE_QRC_CPP ${CMAKE_BINARY_DIR}/qrc_${_rcc_name}.cpp)
add_custom_command(
    OUTPUT ${CORVANE_QRC_CPP}
    COMMAND Qt5::rcc --name ${_rcc_name} --compress-algo zlib --output ${CORVANE_QRC_CPP} ${_rcc_input}
    DEPENDS ${_rcc_input} ${CORVANE_RESOURCE_DEPENDS} ${CORVANE_QM_FILES}
    COMMENT "Compiling the Corvane resource bundle"
    VERBATIM)
list(APPEND CORVANE_RESOURCE_SOURCES ${CORVANE_QRC_CPP})
set_source_files_properties(${CORVANE_RESOURCE_SOURCES} PROPERTIES SKIP_AUTOMOC ON GENERATED ON
    SKIP_PRECOMPILE_HEADERS ON)
