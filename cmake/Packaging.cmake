# Packages: a portable archive (unpack anywhere and run) and a Debian package.
set(torvane_cpack_project_config "")
set(CPACK_PACKAGE_NAME torvane)
set(CPACK_PACKAGE_VENDOR ${TORVANE_MAKER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Small desktop password generator")
# The number of languages is that of the language files packed into
# Torvane.lang, counted when the build is configured.
include(${CMAKE_CURRENT_LIST_DIR}/Languages.cmake)
set(CPACK_PACKAGE_DESCRIPTION "Torvane makes strong passwords from the character classes\n\
and length you choose, drawn without bias from the secure random source of\n\
the system, and copies them to the clipboard marked as secret. Its\n\
interface speaks ${TORVANE_LANGUAGE_COUNT} languages.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME torvane-${PROJECT_VERSION}-windows-x64)
else()
    set(CPACK_GENERATOR TGZ DEB)
    set(CPACK_PACKAGE_FILE_NAME torvane-${PROJECT_VERSION}-linux-x86_64)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TORVANE_MAKER} <torvane@torvane.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Fonts for every script the interface speaks. Liberation Sans stands in for
# Arial (Latin, Cyrillic, Greek); DejaVu Sans brings the Vietnamese letters
# Liberation 1 lacks, which fontconfig then takes glyph by glyph. Liberation 2
# has those letters itself, in Arial's metrics; a CJK font covers Chinese,
# Japanese and Korean, and Noto's core fonts Thai and Devanagari (DejaVu Sans
# has Arabic and Hebrew, Noto draws them better).
# Qt's Wayland plugin is a dependency, not a recommendation: without it Qt
# falls back to XWayland without a word, where the window is blurry at 150 %
# and 200 % and the copied password loses the mark that tells Wayland
# clipboard readers to keep it out of their history.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-liberation2, fonts-noto-cjk | fonts-wqy-microhei, fonts-noto-core")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${TORVANE_WEB_ADDRESS}")
set(CPACK_STRIP_FILES ON)
if(TORVANE_FRONTEND STREQUAL "win32")
    # Windows: the one flat program folder, packed as the portable ZIP and as
    # an installer that puts it into Program Files\Torvane for all users (or, for
    # a user without administrator rights, into their own programs folder),
    # with a Start-menu shortcut. Its uninstaller removes the program and the
    # shortcut and leaves the user's settings (%APPDATA%\Velmora\Torvane) alone.
    list(APPEND CPACK_GENERATOR NSIS)
    set(CPACK_PACKAGE_INSTALL_DIRECTORY Torvane)
    set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Torvane)
    set(CPACK_PACKAGE_EXECUTABLES Torvane Torvane)
    set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
    set(CPACK_NSIS_PACKAGE_NAME Torvane)
    set(CPACK_NSIS_DISPLAY_NAME Torvane)
    set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
    set(CPACK_NSIS_INSTALLED_ICON_NAME Torvane.exe)
    set(CPACK_NSIS_URL_INFO_ABOUT "https://${TORVANE_WEB_ADDRESS}")
    set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
    set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
    # makensis stores the time of every file it packs (see the wrapper).
    set(CPACK_NSIS_EXECUTABLE ${CMAKE_CURRENT_LIST_DIR}/packaging/makensis-reproducible)
    # The program runs only on 64-bit Windows, and so does its installer.
    set(CPACK_NSIS_DEFINES "Target amd64-unicode")
    if(TORVANE_WINDOWS_ICON)
        set(CPACK_NSIS_MUI_ICON ${TORVANE_WINDOWS_ICON})
        set(CPACK_NSIS_MUI_UNIICON ${TORVANE_WINDOWS_ICON})
    endif()
    # CPack's own installer script, changed in five places: it asks for
    # administrator rights only of users who have them, a user without them
    # installs into their local programs folder instead of their documents,
    # there is no licence page, as Torvane has no licence to accept, and the
    # files to install and to remove come in name order.
    function(torvane_change_nsis_template from to)
        string(FIND "${nsis_template}" "${from}" found)
        if(found EQUAL -1)
            message(FATAL_ERROR "CPack's NSIS template no longer holds '${from}'")
        endif()
        string(REPLACE "${from}" "${to}" changed "${nsis_template}")
        set(nsis_template "${changed}" PARENT_SCOPE)
    endfunction()
    file(READ ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in nsis_template)
    torvane_change_nsis_template("RequestExecutionLevel admin" "RequestExecutionLevel highest")
    torvane_change_nsis_template("$DOCUMENTS\\@CPACK_PACKAGE_INSTALL_DIRECTORY@"
        "$LOCALAPPDATA\\Programs\\@CPACK_PACKAGE_INSTALL_DIRECTORY@")
    torvane_change_nsis_template("@CPACK_NSIS_LICENSE_PAGE@" "")
    # The files to install and to remove, in name order (see Staging.cmake).
    torvane_change_nsis_template("@CPACK_NSIS_FULL_INSTALL@"
        "!include \"@CPACK_TEMPORARY_DIRECTORY@.install.nsh\"")
    torvane_change_nsis_template("@CPACK_NSIS_DELETE_FILES@\n@CPACK_NSIS_DELETE_DIRECTORIES@"
        "!include \"@CPACK_TEMPORARY_DIRECTORY@.remove.nsh\"")
    set(nsis_template_folder ${CMAKE_BINARY_DIR}/cpack-nsis)
    file(WRITE ${nsis_template_folder}/NSIS.template.in "${nsis_template}")
    set(CPACK_MODULE_PATH ${nsis_template_folder})
    # The installer's file name says what it is.
    string(APPEND torvane_cpack_project_config
        "if(CPACK_GENERATOR STREQUAL \"NSIS\")\n"
        "    set(CPACK_PACKAGE_FILE_NAME \"${CPACK_PACKAGE_FILE_NAME}-setup\")\n"
        "endif()\n")
endif()

# Every package is the same bytes from every build of one commit: CPack and
# the tools it runs (makensis, dpkg) take the time of the last commit and
# UTC; cmake/packaging/Staging.cmake gives the laid-out files fixed modes
# and times (and signs the Windows programs), cmake/packaging/Finish.cmake
# fixes the ZIP's local times and writes the bill of materials and
# SHA256SUMS beside each package (and signs the installer).
string(PREPEND torvane_cpack_project_config
    "set(ENV{SOURCE_DATE_EPOCH} ${TORVANE_SOURCE_DATE_EPOCH})\n"
    "set(ENV{TZ} UTC0)\n")
file(WRITE ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake "${torvane_cpack_project_config}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/packaging/Staging.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/packaging/Finish.cmake)
set(CPACK_TORVANE_SOURCE_DATE_EPOCH ${TORVANE_SOURCE_DATE_EPOCH})
set(CPACK_TORVANE_STRIP_NONDETERMINISM ${TORVANE_STRIP_NONDETERMINISM})
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(CPACK_TORVANE_PYTHON ${Python3_EXECUTABLE})

# Authenticode signing of the Windows programs and installer (see
# cmake/packaging/Signing.cmake); the certificate and key stay outside the
# source, and an environment variable of the same name wins when cpack runs.
set(TORVANE_SIGNING_CERTIFICATE "" CACHE FILEPATH
    "Code-signing certificate (PEM or DER, or a PKCS#12 file with its key) for the Windows files")
set(TORVANE_SIGNING_KEY "" CACHE FILEPATH "Private key of the code-signing certificate")
set(TORVANE_SIGNING_PASSWORD_FILE "" CACHE FILEPATH "File holding the password of the signing key")
set(TORVANE_SIGNING_TIMESTAMP_URL "" CACHE STRING
    "Time-stamp server (RFC 3161) for the signatures; empty: signatures carry no time stamp")
foreach(setting CERTIFICATE KEY PASSWORD_FILE TIMESTAMP_URL)
    set(CPACK_TORVANE_SIGNING_${setting} "${TORVANE_SIGNING_${setting}}")
endforeach()
set(CPACK_TORVANE_SIGNED_PROGRAMS Torvane.exe "Help Viewer.exe" torvane-gen.exe)
set(CPACK_TORVANE_SIGNED_NAME Torvane)
set(CPACK_TORVANE_SIGNED_URL "https://${TORVANE_WEB_ADDRESS}")

# What the bill of materials needs to know of this build.
if(WIN32)
    set(torvane_bom_platform windows)
else()
    set(torvane_bom_platform linux)
endif()
set(CPACK_TORVANE_BOM_SETTINGS ${CMAKE_BINARY_DIR}/packaging/bill-of-materials.json)
file(CONFIGURE OUTPUT ${CPACK_TORVANE_BOM_SETTINGS} CONTENT [[{
  "platform": "@torvane_bom_platform@",
  "version": "@PROJECT_VERSION@",
  "summary": "@CPACK_PACKAGE_DESCRIPTION_SUMMARY@",
  "vendor": "@CPACK_PACKAGE_VENDOR@",
  "homepage": "https://@TORVANE_WEB_ADDRESS@",
  "copyright": "@CMAKE_SOURCE_DIR@/resources/debian/copyright",
  "source_date_epoch": "@TORVANE_SOURCE_DATE_EPOCH@",
  "windows_deps_prefix": "@TORVANE_WINDOWS_DEPS_PREFIX@",
  "compiler": "@CMAKE_CXX_COMPILER@"
}
]] @ONLY)
include(CPack)
