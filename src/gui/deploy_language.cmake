# Copies the language files and flags of SOURCE into TARGET, leaving files already there alone.
file(MAKE_DIRECTORY ${TARGET})
file(GLOB files ${SOURCE}/*)
foreach(f ${files})
  get_filename_component(name ${f} NAME)
  if(NOT EXISTS ${TARGET}/${name})
    file(COPY ${f} DESTINATION ${TARGET})
  endif()
endforeach()
