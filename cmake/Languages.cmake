# The languages Torvane ships: every language file in resources/languages, in
# name order. The build packs exactly these into Torvane.lang, and every text
# that counts or names the languages (the package description, the AppStream
# metadata) is made from this list, so that adding or removing a language file
# is all it takes. Adding or removing one configures the build again.
#   TORVANE_LANGUAGE_FILES   the language files, full paths, in name order
#   TORVANE_LANGUAGE_COUNT   how many there are
file(GLOB TORVANE_LANGUAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/languages/*.language)
list(SORT TORVANE_LANGUAGE_FILES)
list(LENGTH TORVANE_LANGUAGE_FILES TORVANE_LANGUAGE_COUNT)
