#pragma once
#include "app/ZunLanguage.h"

// Window and command ids of the main window. Menu items are labelled by the language file's
// menu entries: the item with command id C takes menu label MenuLabelNumber(C). The two
// standard items (About, Preferences) use the toolkit's own ids and the label numbers below.
// The toolkit takes menu ids below 0x7fff only, so the items carry their language number less
// kMenuLabelOffset; MenuLabelNumber gives the number back.
constexpr int kMenuLabelOffset = 20000;
constexpr int MenuLabelNumber(int commandId) { return commandId + kMenuLabelOffset; }

enum MainWindowId : int {
    // Menu commands (menu label numbers less the offset).
    ID_FILE_ADD = 32771 - kMenuLabelOffset,
    ID_FILE_REMOVE = 32772 - kMenuLabelOffset,
    ID_FILE_CLEAR = 32773 - kMenuLabelOffset,
    ID_FILE_ENCODE = 32776 - kMenuLabelOffset,
    ID_FILE_TRIM = 32777 - kMenuLabelOffset,
    ID_FILE_STOP = 32778 - kMenuLabelOffset,
    ID_FILE_ENCODE_SELECTED = 32779 - kMenuLabelOffset,
    ID_FILE_STOP_SELECTED = 32780 - kMenuLabelOffset,
    ID_FILE_PAUSE_SELECTED = 32781 - kMenuLabelOffset,
    ID_FILE_PROPERTIES = 32784 - kMenuLabelOffset,
    ID_FILE_EXIT = 32785 - kMenuLabelOffset,
    ID_HELP_CONTENTS = 32900 - kMenuLabelOffset,
    ID_HELP_FEEDBACK = 32906 - kMenuLabelOffset,
    ID_LANGUAGE_MENU = 33006 - kMenuLabelOffset,
    ID_LANGUAGE_FIRST = ZunLanguage::kFirstLanguageLabel - kMenuLabelOffset,   // one item per language, first + index
    ID_LANGUAGE_LAST = ZunLanguage::kLastLanguageLabel - kMenuLabelOffset,   // the last language the menu can switch to
    ID_CHANGE_SKIN = 33031 - kMenuLabelOffset,
    ID_SHOW_INFORMATION = 33045 - kMenuLabelOffset,

    // Menu label numbers of the language file that are no item's (titles and extra labels).
    LABEL_MENU_FILE = ZunLanguage::kMenuTitleLabels[0],
    LABEL_MENU_EDIT = ZunLanguage::kMenuTitleLabels[1],
    LABEL_MENU_CONVERT = ZunLanguage::kMenuTitleLabels[2],
    LABEL_MENU_SETTINGS = ZunLanguage::kMenuTitleLabels[3],
    LABEL_MENU_HELP = ZunLanguage::kMenuTitleLabels[4],
    LABEL_ENCODE_PAUSE = 32787,  // the Encode item while conversions are active
    LABEL_PREFERENCES = 33003,
    LABEL_ABOUT = 32903,         // followed by the display name

    // Controls of the main frame.
    ID_MAIN_TIMER = 1051,
    ID_LOG_BUTTON = 1038,

    // Controls of the conversion list panel.
    ID_MEDIA_LIST = 1001,
    ID_BTN_ADD = 1002,
    ID_BTN_REMOVE = 1003,
    ID_BTN_CLEAR = 1004,
    ID_BTN_STOP = 1012,
    ID_BTN_ENCODE = 1034,
    ID_BTN_TRIM = 1112,
    ID_LIST_TIMER = 1051,

    // Controls of the output-folder panel.
    ID_OUTPUT_PATH = 1020,
    ID_OUTPUT_BROWSE = 1021,
    ID_OUTPUT_OPEN = 1023,
    ID_OUTPUT_STATUS = 1031,
    ID_OUTPUT_CAPTION = 1033,

    // The log window's text.
    ID_LOG_TEXT = 1030,
};
