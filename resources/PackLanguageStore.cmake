# Packs the language files into the ZIP archive Torvane.lang so that two
# builds give the same bytes: entries in name order, each with the same mode
# (whatever the umask of the checkout) and the same time, written as UTC
# (ZIP's own time field is local time); strip-nondeterminism, when there,
# gives the entries' access and change times the same time too.
#   cmake -DSTORE=<archive> -DSTAGING=<folder> -DDATE=<date> -DEPOCH=<seconds>
#         [-DSTRIP_NONDETERMINISM=<program>] -P PackLanguageStore.cmake <files>...
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/LanguageFileArguments.cmake)
torvane_language_file_arguments(files)
file(REMOVE_RECURSE ${STAGING} ${STORE})
file(COPY ${files} DESTINATION ${STAGING}
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(names)
foreach(file IN LISTS files)
    get_filename_component(name ${file} NAME)
    list(APPEND names ${name})
endforeach()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0
        ${CMAKE_COMMAND} -E tar cf ${STORE} --format=zip "--mtime=${DATE}" ${names}
    WORKING_DIRECTORY ${STAGING}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Packing the language archive ${STORE} failed")
endif()
if(STRIP_NONDETERMINISM)
    execute_process(COMMAND ${STRIP_NONDETERMINISM} --type zip --timestamp ${EPOCH} ${STORE}
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Normalising the entries of ${STORE} failed")
    endif()
endif()
