; The Windows installer of Tinterra: a per-user install that needs no administrator, with a Start
; menu entry and an uninstaller. The child's save lives in the user's local application data
; folder, away from the program: uninstalling leaves it in place.
;   makensis -DVERSION=0.1.0 -DSOURCE=<packed folder> -DICON=<tinterra.ico> -DOUTFILE=<setup.exe>
; The game is x86-64 only, and so is its installer (a 64-bit Wine runs it too).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
Name "Tinterra"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\Tinterra"
InstallDirRegKey HKCU "Software\Tinterra" "InstallDir"
ShowInstDetails nevershow
ShowUninstDetails nevershow
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Tinterra"
VIAddVersionKey "FileDescription" "Tinterra installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "The Tinterra developers"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tinterra"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Tinterra"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}\*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Tinterra.lnk" "$INSTDIR\Tinterra.exe" "" "$INSTDIR\Tinterra.exe" 0
  WriteRegStr HKCU "Software\Tinterra" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tinterra"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Tinterra.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there goes: the folder may have been chosen by hand, and the save
; is elsewhere (the local application data folder's "Tinterra").
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Tinterra.lnk"
  Delete "$INSTDIR\Tinterra.exe"
  Delete "$INSTDIR\*.dll"
  RMDir /r "$INSTDIR\data"
  RMDir /r "$INSTDIR\platforms"
  RMDir /r "$INSTDIR\tls"
  RMDir /r "$INSTDIR\imageformats"
  RMDir /r "$INSTDIR\styles"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Tinterra"
SectionEnd
