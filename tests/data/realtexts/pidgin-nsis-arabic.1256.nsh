;;
;;  Arabic.nsh
;;
;;  Arabic language translated strings for the Windows Pidgin NSIS installer.
;;  Windows Code page: 1256
;;
;;  Version 3

; Startup Checks
!define INSTALLER_IS_RUNNING			"ַבדָֻרצÊ םÚדב ַָבÝÚב."
!define PIDGIN_IS_RUNNING			"ָצֿתּצה םÚדב ַֽבםַ.  דה Ýײבß ֳÛבÞ ָצֿתּה ֻד ֳÚֿ ַבדַֽזבֹ."

; License Page
!define PIDGIN_LICENSE_BUTTON			"ַבÊַבם >"
!define PIDGIN_LICENSE_BOTTOM_TEXT		"$(^Name) ם־ײÚ בׁ־ױֹ ּהז ַבÚדזדםרֹ ַבÚַדֹ (GPL). ַבׁ־ױֹ ַבדÚ״ַֹ והַ בÛׁײ ַבֵÚבַד ÝÞ״. $_CLICK"

; Components Page
!define PIDGIN_SECTION_TITLE			"Úדםב ַבÊַׁ׃ב ַבÝזׁם ָצֿתּצה (ד״בזָ)"
!define GTK_SECTION_TITLE			"ָםֶֹ ּÊß+ (ד״בזָֹ ֵה בד Êßה דזּזֹֿ)"
!define PIDGIN_SHORTCUTS_SECTION_TITLE		"ַבַ־ÊױַַׁÊ"
!define PIDGIN_DESKTOP_SHORTCUT_SECTION_TITLE	"׃״ֽ ַבדßÊָ"
!define PIDGIN_STARTMENU_SHORTCUT_SECTION_TITLE	"Þֶַדֹ ֳַָֿ"
!define PIDGIN_SECTION_DESCRIPTION		" ז דבÝַÊ בץָ ָצֿתּצה dll"
!define GTK_SECTION_DESCRIPTION		"Úֿרֹ זַּוֹ ׁ׃זדםרֹ דÊÚֹֿֿ ַבדהױַÊ¡ ם׃Ê־ֿדוַ ָצֿתּצה."

!define PIDGIN_SHORTCUTS_SECTION_DESCRIPTION	"ַ־ÊױַַׁÊ בֳָֿ ָצֿתּצה"
!define PIDGIN_DESKTOP_SHORTCUT_DESC		"ֳהװֶ ַ־Êױַַׁ בָצֿתּצה Úבל ׃״ֽ ַבדßÊָ"
!define PIDGIN_STARTMENU_SHORTCUT_DESC		"ֳהװֶ דץֿ־בֹ בָּֿה Ýם Þֶַדֹ ֳַָֿ"

; GTK+ Directory Page

; Installer Finish Page
!define PIDGIN_FINISH_VISIT_WEB_SITE		"Þד ָׂםַֹׁ ױÝֹֽ ָּֿה Úבל ַבזצָ"

; Pidgin Section Prompts and Texts
!define PIDGIN_PROMPT_CONTINUE_WITHOUT_UNINSTALL	"ÊÚ׀רׁ ֵַׂבֹ ה׃־ֹ ָּֿה ַבדָֻרÊֹ. ֻÊץָֻרÊ ַבה׃־ֹ ַבֽֿםֹֻ ָֿזה ֵַׂבֹ ַבה׃־ֹ ַבדָֻרÊֹ ד׃ָÞַ."

; GTK+ Section Prompts

; URL Handler section
!define URI_HANDLERS_SECTION_TITLE		"דÊÚַדבַÊ ַבד׃ַַׁÊ"

; Uninstall Section Prompts
!define un.PIDGIN_UNINSTALL_ERROR_1		"בד םץÚֻׁ ַבדָֻÊ Úבל ־ַהַÊ ַב׃ּב ַב־ַױֹ ָָּֿה.$\rÛַבַָ ָֻÊ ו׀ַ ַבָׁהַדּ ד׃Ê־ֿד ֲ־ׁ."
!define un.PIDGIN_UNINSTALL_ERROR_2		"בַ Êדבß ַבױבַֽםַÊ בÊָֻםÊ ו׀ַ ַבÊ״ָםÞ."

; Spellcheck Section Prompts
!define PIDGIN_SPELLCHECK_SECTION_TITLE	"ֿÚד ַבÊֿÞםÞ ַבֵדבֶַם"
!define PIDGIN_SPELLCHECK_ERROR		"־״ֳ ֳֻהֱַ ÊָֻםÊ ַבÊֿÞםÞ ַבֵדבֶַם"
!define PIDGIN_SPELLCHECK_SECTION_DESCRIPTION	"ֿÚד ַבÊֿÞםÞ ַבֵדבֶַם.  (ד״בזָ ַÊױַב ַָבֵהÊׁהÊ בבÊָֻםÊ)"

