# What makes two builds of one commit the same, byte for byte, whoever runs them, wherever and
# whenever, with whichever umask, locale and time zone (packaging/README.md says how to check):
# one time from the sources for whatever records a time, no path of the build's directories in
# what the compiler writes, and fixed modes for what is installed.
include(CheckCXXCompilerFlag)
include(${CMAKE_CURRENT_LIST_DIR}/source_date.cmake)

velomire_source_date_epoch(VELOMIRE_SOURCE_DATE_EPOCH _origin ${PROJECT_SOURCE_DIR}
                           ${VELOMIRE_RELEASE_EPOCH})
message(STATUS "Source date: ${VELOMIRE_SOURCE_DATE_EPOCH} (${_origin})")
# packaging/package_lib.sh reads it from the cache for the packages' file times.
set(VELOMIRE_SOURCE_DATE_EPOCH ${VELOMIRE_SOURCE_DATE_EPOCH} CACHE INTERNAL
    "The time the build's artifacts record")

if(NOT MSVC)
  # In the build types packages are made from, __FILE__ names the sources relative to the trees:
  # the same in any directory. (Debug builds keep whole paths for the debugger.) GCC tries the
  # last map first: the build tree, which may lie inside the source tree.
  set(_packaged "$<AND:$<COMPILE_LANGUAGE:C,CXX>,$<CONFIG:Release,MinSizeRel>>")
  foreach(_map "${PROJECT_SOURCE_DIR}=." "${PROJECT_BINARY_DIR}=build")
    check_cxx_compiler_flag("-ffile-prefix-map=${_map}" VELOMIRE_CXX_HAS_PREFIX_MAP)
    if(VELOMIRE_CXX_HAS_PREFIX_MAP)
      add_compile_options("$<${_packaged}:-ffile-prefix-map=${_map}>")
    endif()
  endforeach()
endif()

if(WIN32 AND NOT MSVC)
  # The PE header's time stamp: GNU ld takes SOURCE_DATE_EPOCH from its environment, and the
  # checksum over the header follows from it.
  set(CMAKE_C_LINKER_LAUNCHER
      ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${VELOMIRE_SOURCE_DATE_EPOCH})
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_C_LINKER_LAUNCHER})
endif()
# A file that changes exactly when the time does, for a shipped program to relink on
# (velomire_relink_on_source_date).
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/source-date-epoch
     CONTENT "${VELOMIRE_SOURCE_DATE_EPOCH}\n")
function(velomire_relink_on_source_date target)
  set_property(TARGET ${target} APPEND PROPERTY
               LINK_DEPENDS ${PROJECT_BINARY_DIR}/source-date-epoch)
endfunction()

# Installed directories rwxr-xr-x whatever the umask (install() sets the files' own modes).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
