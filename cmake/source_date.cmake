# The one time every artifact records (file times in the packages, the executable's PE header), so
# that it comes from the sources and not from the moment of the build. In this order:
#   1. SOURCE_DATE_EPOCH from the environment, the reproducible-builds convention for a packager
#      who chooses (whole seconds since 1970 UTC; anything else stops the configure step);
#   2. the time of the commit checked out, when the source directory is a git work tree's top;
#   3. in a tarball made by `git archive`, the commit's time that git wrote into
#      packaging/source-date-epoch (export-subst, .gitattributes);
#   4. the fallback given, the release's date.
# Script mode can include this file (tests/packaging/source_date_test.sh does).

# velomire_source_date_epoch(OUT_EPOCH OUT_ORIGIN SOURCE_DIR FALLBACK_EPOCH)
function(velomire_source_date_epoch out_epoch out_origin source_dir fallback)
  if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    if(NOT epoch MATCHES "^[0-9]+$")
      message(FATAL_ERROR
        "SOURCE_DATE_EPOCH is \"${epoch}\": it must be whole seconds since 1970 UTC, or unset")
    endif()
    set(${out_epoch} ${epoch} PARENT_SCOPE)
    set(${out_origin} "SOURCE_DATE_EPOCH" PARENT_SCOPE)
    return()
  endif()

  find_program(VELOMIRE_GIT git)
  # Only the tree's own repository: another one around an unpacked tarball has other commits.
  if(VELOMIRE_GIT AND EXISTS "${source_dir}/.git")
    # safe.directory: git refuses a checkout another user owns (a shared, group-writable one),
    # and that build would take another time. Building runs this tree's code anyway.
    file(REAL_PATH "${source_dir}" real_dir)
    execute_process(
      COMMAND ${VELOMIRE_GIT} -c "safe.directory=${real_dir}" -c log.showSignature=false
              -C "${source_dir}" log -1 --format=%ct HEAD
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed AND epoch MATCHES "^[0-9]+$")
      set(${out_epoch} ${epoch} PARENT_SCOPE)
      set(${out_origin} "the commit's time" PARENT_SCOPE)
      return()
    endif()
  endif()

  set(stamp "${source_dir}/packaging/source-date-epoch")
  if(EXISTS "${stamp}")
    file(STRINGS "${stamp}" epoch LIMIT_COUNT 1)
    if(epoch MATCHES "^[0-9]+$")
      set(${out_epoch} ${epoch} PARENT_SCOPE)
      set(${out_origin} "the commit's time, as git archive wrote it" PARENT_SCOPE)
      return()
    endif()
  endif()

  set(${out_epoch} ${fallback} PARENT_SCOPE)
  set(${out_origin} "no commit found: the release's date" PARENT_SCOPE)
endfunction()

# velomire_format_epoch(OUT EPOCH FORMAT): EPOCH in UTC as string(TIMESTAMP) formats it, which
# reads the time from SOURCE_DATE_EPOCH when set (and from the clock otherwise).
function(velomire_format_epoch out epoch format)
  set(saved "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  string(TIMESTAMP text "${format}" UTC)
  if(saved STREQUAL "")
    unset(ENV{SOURCE_DATE_EPOCH})
  else()
    set(ENV{SOURCE_DATE_EPOCH} "${saved}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
