# Common settings of every Orvane target: warnings on for our own code.
function(orvane_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()

# orvane_include_root(TARGET SCOPE FOLDER SOURCE_DIR [HEADERS ...]): gives the
# target an include directory of its own in the build tree, holding FOLDER/
# with links to the headers and sub-folders of SOURCE_DIR. "FOLDER/x.h" then
# resolves only where the target is linked, so the compiler refuses an include
# of a library that a target does not link. A sub-folder with a CMakeLists.txt
# of its own belongs to another library and is left out; HEADERS links only the
# headers named (for two libraries that share one folder).
function(orvane_include_root target scope folder source_dir)
  cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
  set(links ${root}/${folder})
  file(MAKE_DIRECTORY ${links})
  if(ARG_HEADERS)
    set(entries ${ARG_HEADERS})
  else()
    # CONFIGURE_DEPENDS: a header added later is linked at the next build.
    file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${source_dir} ${source_dir}/*)
  endif()
  set(linked)
  foreach(entry ${entries})
    set(path ${source_dir}/${entry})
    if(IS_DIRECTORY ${path})
      if(EXISTS ${path}/CMakeLists.txt)
        continue()
      endif()
    elseif(NOT entry MATCHES "\\.h$")
      continue()
    endif()
    file(CREATE_LINK ${path} ${links}/${entry} SYMBOLIC)
    list(APPEND linked ${entry})
  endforeach()
  # A link left from an earlier configuration (a header since moved or removed)
  # must not keep an include working.
  file(GLOB existing LIST_DIRECTORIES true RELATIVE ${links} ${links}/*)
  foreach(entry ${existing})
    if(IS_SYMLINK ${links}/${entry} AND NOT entry IN_LIST linked)
      file(REMOVE ${links}/${entry})
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# orvane_library(NAME SOURCES ... [FOLDER ...] [HEADERS ...] [DEPS ...]
# [PRIVATE_DEPS ...]): the static library of one subsystem (a header-only
# interface library while it has no sources yet). DEPS are part of its
# interface (its headers include theirs); PRIVATE_DEPS only its sources use:
# what links the library does not link them through it. FOLDER is the folder
# under src/ whose headers the library exposes, spelled as its includes spell
# it ("session/logic"); by default the folder of the calling CMakeLists.txt.
# HEADERS limits what it exposes to those headers of the folder.
function(orvane_library name)
  cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;HEADERS;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_FOLDER)
    file(RELATIVE_PATH ARG_FOLDER ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    set(scope PUBLIC)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    orvane_target_defaults(${name})
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  endif()
  orvane_include_root(${name} ${scope} ${ARG_FOLDER} ${PROJECT_SOURCE_DIR}/src/${ARG_FOLDER} HEADERS ${ARG_HEADERS})
endfunction()
