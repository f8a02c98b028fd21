# moc without the compiler's own include folders.
#
# moc follows every #include it can find to learn the macros a header uses. AUTOMOC hands it the
# compiler's own folders too (the C++ library and /usr/include), and in there it read the standard
# library again for each header: 0.6 s a header, about 300 s of the test tree's build, for output that is
# the same byte for byte without them. The project's and Qt's folders stay, so moc still sees every
# macro and every Qt class it knows of.
#
# ivra_run_moc_without_compiler_includes() is called once from the top folder; the targets are given the
# wrapper when the top folder has been read, so that targets made by any folder get it.

function(ivra_run_moc_without_compiler_includes)
  get_target_property(real_moc Qt6::moc IMPORTED_LOCATION)
  set(dropped "")
  foreach(folder IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    list(APPEND dropped "\"-I${folder}\"")
  endforeach()
  if(NOT real_moc OR NOT dropped)
    return()
  endif()
  list(JOIN dropped "|" IVRA_MOC_DROPPED)
  set(IVRA_REAL_MOC "${real_moc}")
  set(wrapper "${CMAKE_BINARY_DIR}/moc-without-compiler-includes")
  configure_file("${CMAKE_SOURCE_DIR}/cmake/moc_without_compiler_includes.sh.in" "${wrapper}" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  # A deferred call reads its arguments' variables when it runs, so the path is spelled out now.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY \"${CMAKE_SOURCE_DIR}\" CALL _ivra_give_moc_wrapper \"${CMAKE_SOURCE_DIR}\" \"${wrapper}\")")
endfunction()

function(_ivra_give_moc_wrapper folder wrapper)
  get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE "${wrapper}")
    endif()
  endforeach()
  get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    _ivra_give_moc_wrapper("${subfolder}" "${wrapper}")
  endforeach()
endfunction()
