; The Windows installer of 青禾淘图: a per-user install without administrator
; rights, Start menu and desktop shortcuts, and an uninstaller that removes
; what was installed and nothing else (pictures the user saved into the
; program's folder stay). scripts/package-windows.sh builds it:
;   makensis -INPUTCHARSET UTF8 -DSTAGE=<folder of the files> -DBROWSER_FILES=<.nsh>
;            -DICON=<.ico> -DOUTFILE=<setup.exe> qinghe-taotu.nsi
; BROWSER_FILES lists the browser extension's files, one "${Action}" line each.
Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"

!define PRODUCT "青禾淘图"
!define PRODUCT_KEY "qinghe-taotu"
!define VERSION "8.1.0"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT_KEY}"
; The browser extension's host: each browser finds its manifest through
; the default value of a per-user key.
!define HOST_NAME "qinghe.taotu_bridge"
!define HOST_MANIFEST "$INSTDIR\${HOST_NAME}.json"
!define CHROME_HOST_KEY "Software\Google\Chrome\NativeMessagingHosts\${HOST_NAME}"
!define EDGE_HOST_KEY "Software\Microsoft\Edge\NativeMessagingHosts\${HOST_NAME}"
!define CHROMIUM_HOST_KEY "Software\Chromium\NativeMessagingHosts\${HOST_NAME}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT_KEY}"
InstallDirRegKey HKCU "Software\Qinghe\${PRODUCT_KEY}" "InstallFolder"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "8.1.0.0"
VIAddVersionKey /LANG=2052 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=2052 "FileDescription" "${PRODUCT} 安装程序"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "Qinghe"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\qinghe-taotu.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

; The installed files, one list for the install and the uninstall.
!macro InstalledFiles Action
  ${Action} "$INSTDIR\qinghe-taotu.exe"
  ${Action} "$INSTDIR\qinghe-taotu-cli.exe"
  ${Action} "$INSTDIR\pvtk7_help.chm"
  ${Action} "$INSTDIR\qinghe-taotu-bridge.exe"
  ${Action} "${HOST_MANIFEST}"
!macroend

Section "Install"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGE}/qinghe-taotu.exe"
  File "${STAGE}/qinghe-taotu-cli.exe"
  File "${STAGE}/pvtk7_help.chm"
  File "${STAGE}/qinghe-taotu-bridge.exe"
  File "${STAGE}/${HOST_NAME}.json"
  SetOutPath "$INSTDIR\browser"
  !define Action "File"
  !define BROWSER_FROM "${STAGE}/browser"
  !include "${BROWSER_FILES}"
  !undef Action
  !undef BROWSER_FROM
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  WriteRegStr HKCU "${CHROME_HOST_KEY}" "" "${HOST_MANIFEST}"
  WriteRegStr HKCU "${EDGE_HOST_KEY}" "" "${HOST_MANIFEST}"
  WriteRegStr HKCU "${CHROMIUM_HOST_KEY}" "" "${HOST_MANIFEST}"

  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\qinghe-taotu.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\使用帮助.lnk" "$INSTDIR\pvtk7_help.chm"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\卸载${PRODUCT}.lnk" "$INSTDIR\uninstall.exe"
  CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\qinghe-taotu.exe"

  WriteRegStr HKCU "Software\Qinghe\${PRODUCT_KEY}" "InstallFolder" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Qinghe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\qinghe-taotu.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

!define DeleteFile "Delete"
Section "Uninstall"
  SetShellVarContext current
  !insertmacro InstalledFiles ${DeleteFile}
  !define Action "Delete"
  !define BROWSER_FROM "$INSTDIR\browser"
  !include "${BROWSER_FILES}"
  !undef Action
  !undef BROWSER_FROM
  RMDir "$INSTDIR\browser"
  Delete "$INSTDIR\uninstall.exe"
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\使用帮助.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\卸载${PRODUCT}.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"
  Delete "$DESKTOP\${PRODUCT}.lnk"
  ; Not recursive: a folder that still holds the user's pictures stays.
  RMDir "$INSTDIR"
  ; Only keys that still name this install's manifest: another install
  ; may have registered its own since.
  ReadRegStr $0 HKCU "${CHROME_HOST_KEY}" ""
  StrCmp $0 "${HOST_MANIFEST}" 0 +2
  DeleteRegKey HKCU "${CHROME_HOST_KEY}"
  ReadRegStr $0 HKCU "${EDGE_HOST_KEY}" ""
  StrCmp $0 "${HOST_MANIFEST}" 0 +2
  DeleteRegKey HKCU "${EDGE_HOST_KEY}"
  ReadRegStr $0 HKCU "${CHROMIUM_HOST_KEY}" ""
  StrCmp $0 "${HOST_MANIFEST}" 0 +2
  DeleteRegKey HKCU "${CHROMIUM_HOST_KEY}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Qinghe\${PRODUCT_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Qinghe"
SectionEnd
