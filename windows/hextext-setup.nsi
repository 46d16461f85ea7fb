; The Windows installer: both programs, a Start menu entry, and "Open with" for Intel HEX
; files. Built by scripts/build-windows.sh:
;   makensis -NOCD -DVERSION=1.0.0 -DFILES=<files.nsh> -DICON=<hextext.ico>
;            -DOUTFILE=<setup.exe> windows/hextext-setup.nsi
; FILES holds the install lines for every file of the download and, where UNINSTALL is
; defined, the lines that remove them (the script writes them), so that uninstalling
; removes exactly what was installed.
;
; For the user alone, without administrator rights, into %LOCALAPPDATA%\Programs\hextext
; and HKCU; for every user, into Program Files and HKLM, when run as administrator (or
; with /AllUsers). /CurrentUser installs for the user alone even then. /S is silent.
;
; Opening files: hextext offers itself for .hex, .ihex and .ihx (OpenWithProgids and
; Applications\hextext.exe) and never sets the default program: the user's choice, or
; another program's, stays as it was. Uninstalling removes only the values and keys
; the installer added; an extension's key goes only when nothing else is left in it.

; hextext is 64-bit, and so is its installer: wine without 32-bit support runs it too.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "x64.nsh"

!define APP "hextext"
!define PROGID "hextext.IntelHex"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\hextext"
!define APP_KEY "Software\Classes\Applications\hextext.exe"

Name "hextext ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\hextext"
BrandingText "hextext ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "hextext"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "hextext ${VERSION} setup"
VIAddVersionKey "LegalCopyright" "hextext developers, MIT licence"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\hextext.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var AllUsers ; 1: for every user (HKLM, Program Files); 0: for this user

; Offers hextext for files ending in EXT, beside whatever opens them now.
!macro OfferFor EXT
    WriteRegNone SHCTX "Software\Classes\${EXT}\OpenWithProgids" "${PROGID}"
    WriteRegStr SHCTX "${APP_KEY}\SupportedTypes" "${EXT}" ""
!macroend

; Takes the offer back. The extension's keys go only when nothing else is left in them:
; another program's values and subkeys keep them.
!macro Withdraw EXT
    DeleteRegValue SHCTX "Software\Classes\${EXT}\OpenWithProgids" "${PROGID}"
    DeleteRegKey /ifempty /ifnovalues SHCTX "Software\Classes\${EXT}\OpenWithProgids"
    DeleteRegKey /ifempty /ifnovalues SHCTX "Software\Classes\${EXT}"
!macroend

; SHCTX (HKLM or HKCU) and the shell folders follow $AllUsers.
!macro UseScope un
Function ${un}UseScope
    SetRegView 64
    ${If} $AllUsers == 1
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
FunctionEnd
!macroend
!insertmacro UseScope ""
!insertmacro UseScope "un."

Function .onInit
    ${IfNot} ${RunningX64}
        MessageBox MB_ICONSTOP "hextext needs 64-bit Windows." /SD IDOK
        Abort
    ${EndIf}
    ; Administrator rights that are really in force (an elevated process) install for
    ; every user; a user's filtered token counts as a plain user.
    UserInfo::GetAccountType
    Pop $0
    StrCpy $AllUsers 0
    ${If} $0 == "Admin"
        StrCpy $AllUsers 1
    ${EndIf}
    ${GetParameters} $1
    ClearErrors
    ${GetOptions} $1 "/CurrentUser" $2
    ${IfNot} ${Errors}
        StrCpy $AllUsers 0
    ${EndIf}
    ClearErrors
    ${GetOptions} $1 "/AllUsers" $2
    ${IfNot} ${Errors}
        StrCpy $AllUsers 1
    ${EndIf}
    ; A folder given with /D= wins; otherwise the place that fits the scope. (Compared
    ; before the scope changes what $LOCALAPPDATA names.)
    ${If} $INSTDIR == "$LOCALAPPDATA\Programs\hextext"
    ${AndIf} $AllUsers == 1
        StrCpy $INSTDIR "$PROGRAMFILES64\hextext"
    ${EndIf}
    Call UseScope
FunctionEnd

Section "hextext"
    SetOutPath "$INSTDIR"
    !include "${FILES}"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortcut "$SMPROGRAMS\hextext.lnk" "$INSTDIR\hextext.exe" "" "$INSTDIR\hextext.exe" 0 \
        SW_SHOWNORMAL "" "Shows the text held in the data bytes of Intel HEX files"

    ; What the program is and opens, for "Open with".
    WriteRegStr SHCTX "${APP_KEY}" "FriendlyAppName" "hextext"
    WriteRegStr SHCTX "${APP_KEY}\DefaultIcon" "" '"$INSTDIR\hextext.exe",0'
    WriteRegStr SHCTX "${APP_KEY}\shell\open\command" "" '"$INSTDIR\hextext.exe" "%1"'
    WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "Intel HEX file"
    WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" '"$INSTDIR\hextext.exe",0'
    WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\hextext.exe" "%1"'
    !insertmacro OfferFor ".hex"
    !insertmacro OfferFor ".ihex"
    !insertmacro OfferFor ".ihx"

    ; Apps & features.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "hextext"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "hextext developers"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\hextext.exe",0'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0

    ; Explorer reads the associations again.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Function un.onInit
    ; The scope the installer used: the one whose uninstall entry names this folder.
    StrCpy $AllUsers 0
    SetRegView 64
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        StrCpy $AllUsers 1
    ${EndIf}
    Call un.UseScope
FunctionEnd

Section "Uninstall"
    !insertmacro Withdraw ".hex"
    !insertmacro Withdraw ".ihex"
    !insertmacro Withdraw ".ihx"
    DeleteRegKey SHCTX "Software\Classes\${PROGID}"
    DeleteRegKey SHCTX "${APP_KEY}"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    Delete "$SMPROGRAMS\hextext.lnk"

    !define UNINSTALL
    !include "${FILES}"
    !undef UNINSTALL
    Delete "$INSTDIR\uninstall.exe"
    ; Only when empty: files the user put there stay.
    RMDir "$INSTDIR"

    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
