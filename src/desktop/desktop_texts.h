// Captions, messages and the maker's addresses of the desktop program, in
// UTF-8, written once for both front ends. A front end turns them into its
// toolkit's strings (QString, UTF-16); the core's messages take them as GBK
// through gbk_text().
//
// The maker's addresses, numbers and names are neutral placeholders of our
// own: the update and home page host lives under the reserved ".example"
// domain, so a start-up without network access, or with it, never reaches a
// stranger's server.
#pragma once

#include <string>
#include <string_view>

#include "base/text.h"

namespace qinghe::desktop {

// Window and tray.
extern const std::string_view kWindowTitle;
extern const std::string_view kTrayTip;
extern const std::string_view kPopupMenuTitle;

// Controls.
extern const std::string_view kAddressPlaceholder;
extern const std::string_view kAddressLabel;
extern const std::string_view kTipsText;
extern const std::string_view kShopLinkButton;
extern const std::string_view kSaveFolderLabel;
extern const std::string_view kBrowseButton;
extern const std::string_view kOpenFolderButton;
extern const std::string_view kStyleSheetLabel;
extern const std::string_view kSiteLabel;
extern const std::string_view kFileListLabel;
extern const std::string_view kStartButton;
extern const std::string_view kWelcomeStatus;
extern const std::string_view kGroupLabel;
extern const std::string_view kSupportLink1;
extern const std::string_view kSupportLink2;
extern const std::string_view kFavouritesLink;

// Option boxes.
extern const std::string_view kMainPicturesBox;
extern const std::string_view kDetailPicturesBox;
extern const std::string_view kOtherPicturesBox;
extern const std::string_view kSmartSaveBox;
extern const std::string_view kShowTitleBox;
extern const std::string_view kExportPackageBox;
extern const std::string_view kIndependentRadio;
extern const std::string_view kCompositeRadio;
extern const std::string_view kRemoveLinksBox;

// Popup menu entries.
extern const std::string_view kMenuOpenShop;
extern const std::string_view kMenuFavouriteShop;
extern const std::string_view kMenuFavouriteSupportShop;
extern const std::string_view kMenuHomePage;
extern const std::string_view kMenuDownloadNew;
extern const std::string_view kMenuHelp;
extern const std::string_view kMenuBrowserHelp;
extern const std::string_view kMenuImportCookies;
extern const std::string_view kMenuQuit;
// Added after the address box's own editing entries.
extern const std::string_view kMenuStopDownload;
extern const std::string_view kMenuRetryFailed;

// The address box's own editing entries, for a front end whose edit box
// brings no menu it can extend (Qt's box has its own).
extern const std::string_view kEditUndo;
extern const std::string_view kEditCut;
extern const std::string_view kEditCopy;
extern const std::string_view kEditPaste;
extern const std::string_view kEditDelete;
extern const std::string_view kEditSelectAll;

// The support picture's lines, top to bottom.
extern const std::string_view kPictureTitle;
extern const std::string_view kPictureLine1;
extern const std::string_view kPictureLine2;
extern const std::string_view kPictureHint;
extern const std::string_view kIconCharacter;  // "禾", on the program icon

// Dialogs and messages.
extern const std::string_view kFolderPickerTitle;
extern const std::string_view kDuplicateMessage;
extern const std::string_view kDuplicateCaption;
extern const std::string_view kUpdateMessage;
extern const std::string_view kUnusableFolderMessage;
// The popup menu's "导入浏览器Cookie文件".
extern const std::string_view kCookiePickerTitle;
// The cookie file picker's two filters.
extern const std::string_view kCookieFileFilterName;  // "Cookie文件"
extern const std::string_view kAllFilesFilterName;    // "所有文件"
extern const std::string_view kCookiesRefusedMessage;
// How many cookies of the chosen file this run uses.
std::string cookies_taken_message(int count);

// The maker's places.
extern const std::string_view kUpdateAddress;  // ends in "/pvtk/var.txt"
extern const std::string_view kHomePage;
extern const std::string_view kDownloadPage;  // ends in "/content.asp?id=2"
extern const std::string_view kMakerShop;
extern const std::string_view kMakerFavouritesPage;    // "sellerid" form
extern const std::string_view kSupportFavouritesPage;  // "sellerid" form
extern const std::string_view kShopFavouritesLink;     // "ownerid" form
extern const std::string_view kDayContact;             // the chat contact from 8 to 17 o'clock
extern const std::string_view kNightContact;           // the chat contact from 18 to 7 o'clock
extern const std::string_view kMessengerSite;

// "tencent://message/?uin=" + contact + "&Site=" + site + "&Menu=yes".
std::string messenger_address(std::string_view contact);
// The support contact for the picture panel at the given hour (0..23).
std::string_view support_contact_at_hour(int hour);

extern const std::string_view kHelpFileName;  // "pvtk7_help.chm"
// The work folder's folder of the browser extension's help.
extern const std::string_view kBrowserHelpFolderName;  // "浏览器助手"
// The page of the help file about the browser extension.
extern const std::string_view kBrowserHelpPage;  // "browser_helper.html"

// The version the update notice compares with.
constexpr double kProgramVersion = 8.1;

// True when the announced text names a version newer than this program's:
// the text is not empty and its leading number exceeds 8.1 by more than
// 0.0000001.
bool update_announced(const Text& announced);

}  // namespace qinghe::desktop
