# Makes the installed AppStream metadata from torvane.metainfo.xml.in and the
# language files the build packs into Torvane.lang. From the language files
# come the number of languages and their list of names (each language's own
# name, tLangFileNAME) in the description, and the <languages> list; the id
# and the web addresses take the configured maker's web address. The output
# depends on nothing else (files in name order, no time, no path), so every
# build of one commit writes the same bytes.
#   cmake -DTEMPLATE=<torvane.metainfo.xml.in> -DOUTPUT=<torvane.metainfo.xml>
#         -DAPPSTREAM_ID=<reversed web address> -DWEB_ADDRESS=<host name>
#         -P GenerateMetainfo.cmake <language files>...
#
# A language's tag (as in xml:lang and <lang>) is its language part alone
# ("de" for de_DE) unless another shipped file has the same language part; then
# it is the whole id ("pt_BR", "pt_PT").
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/LanguageFileArguments.cmake)
torvane_language_file_arguments(files)
if(NOT files)
    message(FATAL_ERROR "No language files given")
endif()

# The value of one [LANGUAGE FILE] key, spaces around it removed.
function(torvane_language_value file key out)
    file(STRINGS ${file} lines ENCODING UTF-8 REGEX "^[ \t]*${key}[ \t]*=")
    if(NOT lines)
        message(FATAL_ERROR "${file} has no ${key}")
    endif()
    list(GET lines 0 line)
    string(REGEX REPLACE "^[^=]*=" "" value "${line}")
    string(STRIP "${value}" value)
    if(value STREQUAL "")
        message(FATAL_ERROR "${file} has an empty ${key}")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(torvane_xml_text text out)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(ids)
set(languages)
set(names_comma "")
set(names_ideographic "")
foreach(file IN LISTS files)
    torvane_language_value(${file} tLangFileLANGID id)
    torvane_language_value(${file} tLangFileNAME name)
    if(NOT id MATCHES "^[a-z][a-z][a-z]?(_[A-Z][A-Z])?$")
        message(FATAL_ERROR "${file}: tLangFileLANGID '${id}' is no language id like de_DE")
    endif()
    if(id IN_LIST ids)
        message(FATAL_ERROR "${file}: a second file for ${id}")
    endif()
    list(APPEND ids ${id})
    string(REGEX REPLACE "_.*" "" language ${id})
    list(APPEND languages ${language})
    torvane_xml_text("${name}" name)
    if(names_comma STREQUAL "")
        set(names_comma "${name}")
        set(names_ideographic "${name}")
    else()
        string(APPEND names_comma ", ${name}")
        string(APPEND names_ideographic "、${name}")
    endif()
endforeach()
list(LENGTH ids count)

set(language_list "")
foreach(id IN LISTS ids)
    string(REGEX REPLACE "_.*" "" language ${id})
    set(same ${languages})
    list(FILTER same INCLUDE REGEX "^${language}$")
    list(LENGTH same shared)
    if(shared EQUAL 1)
        set(tag ${language})
    else()
        set(tag ${id})
    endif()
    string(APPEND language_list "    <lang>${tag}</lang>\n")
endforeach()

# The template is written for the default web address, torvane.example.
file(READ ${TEMPLATE} metainfo)
string(REPLACE "@TORVANE_LANGUAGE_COUNT@" "${count}" metainfo "${metainfo}")
string(REPLACE "@TORVANE_LANGUAGE_NAMES@" "${names_comma}" metainfo "${metainfo}")
string(REPLACE "@TORVANE_LANGUAGE_NAMES_IDEOGRAPHIC@" "${names_ideographic}" metainfo "${metainfo}")
string(REPLACE "    @TORVANE_APPSTREAM_LANGUAGES@\n" "${language_list}" metainfo "${metainfo}")
string(REPLACE "<id>example.torvane.Torvane</id>" "<id>${APPSTREAM_ID}.Torvane</id>" metainfo "${metainfo}")
string(REPLACE "https://torvane.example" "https://${WEB_ADDRESS}" metainfo "${metainfo}")
string(REGEX MATCH "@TORVANE_[A-Z_]*@" left "${metainfo}")
if(left)
    message(FATAL_ERROR "${TEMPLATE}: unknown placeholder ${left}")
endif()
file(WRITE ${OUTPUT} "${metainfo}")
