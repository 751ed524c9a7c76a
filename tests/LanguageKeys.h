#pragma once

// The keys a language file holds, shared by the tests.

namespace languagekeys {

inline constexpr const char* MetadataKeys[] = {
    "tLangFileNAME",   "tLangFileVERSION", "tLangFileDATE",
    "tLangFileAUTHOR", "tLangFileLANGID",  "tLangFileSOFTWARE",
};

// Every text the windows show.
inline constexpr const char* InterfaceKeys[] = {
    "tGenMESSAGE",
    "tGenNO",
    "tGenYES",
    "tGenOK",
    "tReqSURETOEXIT",
    "tMenuFILE",
    "tMenuQUIT",
    "tMenuLANGUAGES",
    "tMenuHELP",
    "tMenuOPENHELP",
    "tMenuABOUT",
    "tMenuOPENWEB",
    "tMainYOURPASSWORD",
    "tMainSETTINGS",
    "tMainCAPITALLETTERS",
    "tMainCAPITALLETTERSTIP",
    "tMainLETTERS",
    "tMainLETTERSTIP",
    "tMainNUMBERS",
    "tMainNUMBERSTIP",
    "tMainSPECIALCHARS",
    "tMainSPECIALCHARSTIP",
    "tMainLENGTHTIP",
    "tMainCLIPBOARD",
    "tMainCLIPBOARDTIP",
    "tMainGENERATE",
    "tMainRANDOMFAILED",
    "tAboutTITLE",
    "tAboutCODE",
};

// The password field's context menu on Linux.
inline constexpr const char* EditMenuKeys[] = {"tEditCOPY", "tEditSELECTALL"};

// The help viewer's own texts: a title for a help file without a heading,
// the page it shows when the help file cannot be read, and its message when
// Windows has no rich text control.
inline constexpr const char* HelpViewerKeys[] = {
    "tHelpTITLE",       "tHelpMISSING", "tHelpMISSINGTEXT",
    "tHelpMISSINGHINT", "tHelpNOFILE",  "tHelpNORICHTEXT",
};

} // namespace languagekeys
