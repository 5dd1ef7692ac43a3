# The libraries of lib/, lowest first. Each may use (link and include) only those before it, so
# the graph has no cycles and a new upward edge fails at configure time. README lists the same.
set(TINTERRA_LAYERS
  platform    # state container, frames, clock, errors, async helpers
  photo       # photos read and turned into pictures
  l10n        # message catalogues, formatting, locales
  state       # save storage, progress, settings
  catalogue   # catalogue model, sources, downloads, daily picture
  analytics   # gameplay counts and their session
  game        # grid model, paint controller, view transform
  app         # router, shell, theme, fonts, renderers
  archive     # finished pictures' images
  creations   # the player's own pictures: keep and delete
  overlays    # dialogs, sheets, snack bar
  controls    # common controls, picture tile
  export      # save, share and print a picture
  language    # language choice
  privacy     # grown-ups dialog
  canvas      # grid painter, effects, palette bar, gestures
  paint       # the paint screen and its controls
  create      # the create screen: a photo made into a picture
  screens     # the screens
  finish      # picture view, complete, daily and gallery screens
  main        # entry, storage bootstrap, app root, routes
)

# Fails the configuration when lib/<name> links or includes a library that is not below it.
function(tinterra_check_layers name links sources)
  list(FIND TINTERRA_LAYERS "${name}" own)
  if(own EQUAL -1)
    message(FATAL_ERROR "lib/${name} has no place in TINTERRA_LAYERS (cmake/TinterraLayers.cmake)")
  endif()
  set(used "")
  foreach(link IN LISTS links)
    if(link MATCHES "^tinterra_(.+)$")
      list(APPEND used "${CMAKE_MATCH_1}|links tinterra_${CMAKE_MATCH_1}")
    endif()
  endforeach()
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^#include \"[a-z0-9_]+/")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "\"([a-z0-9_]+)/" ignored "${line}")
      get_filename_component(file "${source}" NAME)
      list(APPEND used "${CMAKE_MATCH_1}|${file} includes ${CMAKE_MATCH_1}/")
    endforeach()
  endforeach()
  foreach(edge IN LISTS used)
    string(REPLACE "|" ";" parts "${edge}")
    list(GET parts 0 other)
    list(GET parts 1 how)
    list(FIND TINTERRA_LAYERS "${other}" index)
    if(NOT index EQUAL -1 AND NOT other STREQUAL name AND index GREATER own)
      message(FATAL_ERROR "lib/${name} may not use lib/${other} (${how}): "
                          "a library uses only those below it in cmake/TinterraLayers.cmake")
    endif()
  endforeach()
endfunction()
