# Empties the data folder DST of an end-to-end run and, when SRC is given, fills it with SRC's files,
# so that every run starts as a first start on the same saved state.
file(REMOVE_RECURSE "${DST}")
file(MAKE_DIRECTORY "${DST}")
if(SRC)
  file(COPY "${SRC}/" DESTINATION "${DST}")
endif()
