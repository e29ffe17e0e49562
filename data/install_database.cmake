# Puts the delivered database into the application folder only when none is
# there: the file in the folder holds the operator's data. The records are for
# their owner's eyes only: the file is readable and writable by its owner
# alone, and a folder made for it is closed to everyone else, whatever the
# umask.
if(EXISTS "${TO}")
  return()
endif()
get_filename_component(dir "${TO}" DIRECTORY)
if(NOT EXISTS "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  file(CHMOD "${dir}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endif()
file(REMOVE "${TO}.tmp")
file(COPY_FILE "${FROM}" "${TO}.tmp")
file(CHMOD "${TO}.tmp" PERMISSIONS OWNER_READ OWNER_WRITE)
file(RENAME "${TO}.tmp" "${TO}")
message(STATUS "Delivered database placed at ${TO}")
