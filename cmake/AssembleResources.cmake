# Run as a script: cmake -DSOURCE_DIR=... -DRESOURCES_DIR=... -DMACOS_DIR=... -P AssembleResources.cmake
file(MAKE_DIRECTORY ${RESOURCES_DIR} ${RESOURCES_DIR}/lang ${MACOS_DIR})

# Files the application writes to keep the user's settings: copied only into a new bundle, so
# that a rebuild does not reset them.
foreach(entry config.ini preferences.ini)
  if(EXISTS ${SOURCE_DIR}/${entry} AND NOT EXISTS ${RESOURCES_DIR}/${entry})
    file(COPY ${SOURCE_DIR}/${entry} DESTINATION ${RESOURCES_DIR})
  endif()
endforeach()

# The shipped settings again, refreshed on every build: start-up restores a missing or damaged
# config.ini from this copy, and the product sections a sound one lacks.
if(EXISTS ${SOURCE_DIR}/config.ini)
  configure_file(${SOURCE_DIR}/config.ini ${RESOURCES_DIR}/config.default.ini COPYONLY)
endif()

# Plain files and folders copied as they are.
foreach(entry Info.plist readme.htm bg_about.png shutter.aiff)
  if(EXISTS ${SOURCE_DIR}/${entry})
    file(COPY ${SOURCE_DIR}/${entry} DESTINATION ${RESOURCES_DIR})
  endif()
endforeach()
foreach(folder profile skin help)
  if(IS_DIRECTORY ${SOURCE_DIR}/${folder})
    file(COPY ${SOURCE_DIR}/${folder} DESTINATION ${RESOURCES_DIR}
         PATTERN "CMakeLists.txt" EXCLUDE PATTERN "*.py" EXCLUDE PATTERN "generator" EXCLUDE)
  endif()
endforeach()

# One language file per folder under lang/: its fragments joined in name order.
file(GLOB languages LIST_DIRECTORIES true ${SOURCE_DIR}/lang/*)
foreach(language_dir ${languages})
  if(IS_DIRECTORY ${language_dir})
    get_filename_component(language ${language_dir} NAME)
    file(GLOB fragments ${language_dir}/*.lang)
    list(SORT fragments)
    set(text "")
    foreach(fragment ${fragments})
      file(READ ${fragment} part)
      string(APPEND text "${part}")
      if(NOT part MATCHES "\n$")
        string(APPEND text "\n")
      endif()
    endforeach()
    set(target ${RESOURCES_DIR}/lang/${language}.lang)
    # Rewrite only on change so that the file's time stamp means something.
    set(old "")
    if(EXISTS ${target})
      file(READ ${target} old)
    endif()
    if(NOT old STREQUAL text)
      file(WRITE ${target} "${text}")
    endif()
  endif()
endforeach()
