# Writes the SHA-256 of TOOL into STAMP unless STAMP holds it already, so that a tool relinked into the
# same bytes leaves its stamp (and the content built from it) alone. Run with cmake -P.
file(SHA256 "${TOOL}" digest)
if(EXISTS "${STAMP}")
  file(READ "${STAMP}" previous)
  if(previous STREQUAL digest)
    return()
  endif()
endif()
file(WRITE "${STAMP}" "${digest}")
