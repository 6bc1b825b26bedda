# The program's own icons: the few icons of the Breeze icon theme (KDE,
# LGPL-3+, Debian package breeze-icon-theme) that the toolbars, menus and the
# grid's navigator show, in their light and dark variants. They are copied from
# the installed theme into "iconos" in the program folder, so the program looks
# the same on a desktop without an icon theme of its own; the desktop's theme
# is used first where it has an icon.
set(orvane_icon_names
  document-new document-open document-save document-save-as document-close application-exit
  edit-undo edit-redo edit-clear-all edit-cut edit-copy edit-paste edit-find edit-find-replace
  go-up go-down go-top go-bottom go-previous go-next go-jump
  chronometer network-connect media-playback-start process-stop dialog-ok-apply document-revert
  bookmark-new help-about view-refresh document-print document-print-preview configure help-contents)
set(orvane_icon_source /usr/share/icons)
set(orvane_icon_target ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/iconos)

foreach(theme breeze breeze-dark)
  if(NOT EXISTS ${orvane_icon_source}/${theme}/index.theme)
    message(WARNING "Icon theme ${theme} not installed (breeze-icon-theme): the program shows no icons of its own")
    continue()
  endif()
  foreach(size 16 22)
    foreach(name ${orvane_icon_names})
      set(icon ${orvane_icon_source}/${theme}/actions/${size}/${name}.svg)
      if(EXISTS ${icon})
        # Many icons of the theme are links to others: the file itself is copied.
        file(REAL_PATH ${icon} icon_file)
        configure_file(${icon_file} ${orvane_icon_target}/${theme}/actions/${size}/${name}.svg COPYONLY)
      endif()
    endforeach()
  endforeach()
  string(REPLACE "-" " " theme_title ${theme})
  file(WRITE ${orvane_icon_target}/${theme}/index.theme
"[Icon Theme]
Name=${theme_title} (Orvane)
Comment=Icons of the Breeze theme used by Orvane
Inherits=hicolor
Directories=actions/16,actions/22

[actions/16]
Size=16
Context=Actions
Type=Fixed

[actions/22]
Size=22
Context=Actions
Type=Fixed
")
endforeach()

if(EXISTS /usr/share/doc/breeze-icon-theme/copyright)
  configure_file(/usr/share/doc/breeze-icon-theme/copyright ${orvane_icon_target}/COPYRIGHT.breeze COPYONLY)
endif()
install(DIRECTORY ${orvane_icon_target}/ DESTINATION bin/iconos)
