; The per-user installer of the program for Windows, made by
; scripts/windows/package.sh (which passes VERSION, STAGE, OUTFILE and
; UNINSTALL_LIST, the files it staged).
; No administrator rights: the program goes to the account's own programs
; folder, its entry to the account's own list of installed programs.
; Uninstalling removes the program and keeps every operator's data.
Unicode true
; The program is 64-bit; a 64-bit installer also runs where no 32-bit
; subsystem is (Wine without one, on the build machine).
Target amd64-unicode
!include "MUI2.nsh"

!define PRODUCT "Pentarix"
!define MENU_NAME "پنتاریکس"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pentarix"

Name "${MENU_NAME}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Pentarix"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
ShowInstDetails show
ShowUninstDetails show

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\pentarix-launcher.exe"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Farsi"

; What the uninstaller tells: the program went, the records stayed.
LangString DataKept ${LANG_FARSI} "برنامه حذف شد. پرونده‌های آزمودنی‌ها و نسخه‌های پشتیبان هر کاربر در پوشهٔ داده‌های او ($LOCALAPPDATA\Pentarix) مانده‌اند و حذف نشده‌اند؛ اگر دیگر به آن‌ها نیازی نیست، آن پوشه را خودتان پاک کنید."
LangString ProgramSection ${LANG_FARSI} "برنامه"
LangString DesktopSection ${LANG_FARSI} "میان‌بر روی میز کار"

Section "!$(ProgramSection)" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The launcher makes each account's data folder ready and starts the program in it.
  CreateShortcut "$SMPROGRAMS\${MENU_NAME}.lnk" "$INSTDIR\pentarix-launcher.exe" "" "$INSTDIR\pentarix.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${MENU_NAME} (Pentarix)"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pentarix.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "$(DesktopSection)" SecDesktop
  CreateShortcut "$DESKTOP\${MENU_NAME}.lnk" "$INSTDIR\pentarix-launcher.exe" "" "$INSTDIR\pentarix.exe" 0
SectionEnd

; Only what the installer put there goes: a folder chosen by hand may hold
; other files, and the operators' data lives elsewhere.
Section "Uninstall"
  Delete "$SMPROGRAMS\${MENU_NAME}.lnk"
  Delete "$DESKTOP\${MENU_NAME}.lnk"
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DetailPrint "$(DataKept)"
  MessageBox MB_OK|MB_ICONINFORMATION|MB_RTLREADING "$(DataKept)" /SD IDOK
SectionEnd
