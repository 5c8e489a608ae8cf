/*
 * Defines the desktop program's UTF-8 captions, menu entries, messages and maker addresses, plus
 * four helpers built on them. Macros share the host, the favourites base and the contact numbers
 * among several constants through string-literal concatenation, so editing one macro changes every
 * address or caption that uses it. The helpers format the cookie-count message, compose a
 * messenger link, pick the support contact by hour, and compare an announced version with
 * kProgramVersion.
 */
#include "desktop/desktop_texts.h"

#include "base/text_number.h"

namespace qinghe::desktop {

namespace {
constexpr double kVersionTolerance = 0.0000001;
}  // namespace

// Placeholder numbers and names of the maker, our own.
#define QINGHE_MAKER_HOST "http://www.taotu.example"
// The query-free base shared by the three favourites addresses below.
#define QINGHE_FAVOURITES_BASE "https://favorite.taobao.com/popup/add_collection.htm"
// Each contact number is used both alone (kDayContact, kNightContact) and inside a support link
// caption.
#define QINGHE_DAY_CONTACT "10001"
#define QINGHE_NIGHT_CONTACT "10002"

const std::string_view kWindowTitle =
    "《青禾淘宝图片搬家工具》 淘宝、天猫、1688阿里图片批量下载器 （包含CSS图片分析并下载）店铺宝贝复制 V8.1";
const std::string_view kTrayTip = "青禾淘宝图片搬家工具";
const std::string_view kPopupMenuTitle = "右键菜单";

const std::string_view kAddressPlaceholder =
    "复制淘宝、天猫、阿里的商品连接地址粘贴到此文本框里，每行一个。";
const std::string_view kAddressLabel = "淘宝地址：";
// Paragraphs are separated by an empty line; numbered ones start with two
// ideographic spaces. Lines end in a bare LF; a front end whose labels want
// CR LF converts.
const std::string_view kTipsText =
    "您知道吗？\n\n"
    "\u3000\u30001、可以复制淘宝、天猫、阿里的商品描述地址，或图片地址，或淘宝加密的图片地址。\n\n"
    "\u3000\u30002、导出的CSV数据包，需要用淘宝助理导入然后上传到自已的店铺中，部分属性上传时需手动修改。\n\n"
    "\u3000\u30003、可以将含有每行一个网址的TXT文档直接拖进来。\n\n"
    "\u3000\u30004、可以把包含淘宝助理导出的外部链接的CSV数据包直接拖进来下载图片到本地。";
const std::string_view kShopLinkButton = "整店宝贝下载";
const std::string_view kSaveFolderLabel = "保存位置：";
const std::string_view kBrowseButton = "浏览";
const std::string_view kOpenFolderButton = "打开文件夹";
const std::string_view kStyleSheetLabel = "CSS地址：";
const std::string_view kSiteLabel = "青禾 taotu.example";
const std::string_view kFileListLabel = "图片文件：";
const std::string_view kStartButton = "立即下载";
const std::string_view kWelcomeStatus = "欢迎使用《青禾淘宝图片搬家工具》，快速打造您的网络商城！";
const std::string_view kGroupLabel = "官方指定QQ群：10003";
const std::string_view kDayContact = QINGHE_DAY_CONTACT;
const std::string_view kNightContact = QINGHE_NIGHT_CONTACT;
// Adjacent literals concatenate, so the caption is the fixed prefix followed directly by the day
// contact's number.
const std::string_view kSupportLink1 = "客服QQ：" QINGHE_DAY_CONTACT;
const std::string_view kSupportLink2 = "客服QQ：" QINGHE_NIGHT_CONTACT;
const std::string_view kFavouritesLink = "收藏《青禾淘图小店》";

const std::string_view kMainPicturesBox = "下载主图";
const std::string_view kDetailPicturesBox = "下载细节图";
const std::string_view kOtherPicturesBox = "下载其他图";
const std::string_view kSmartSaveBox = "智能分类保存";
const std::string_view kShowTitleBox = "显示宝贝标题";
const std::string_view kExportPackageBox = "导出CSV数据包";
const std::string_view kIndependentRadio = "独立包";
const std::string_view kCompositeRadio = "复合包";
const std::string_view kRemoveLinksBox = "自动删除超链接";

const std::string_view kMenuOpenShop = "打开作者淘宝店";
const std::string_view kMenuFavouriteShop = "收藏作者淘宝店";
const std::string_view kMenuFavouriteSupportShop = "收藏客服淘宝店";
const std::string_view kMenuHomePage = "打开官方网站";
const std::string_view kMenuDownloadNew = "下载新版本";
const std::string_view kMenuHelp = "使用帮助";
const std::string_view kMenuBrowserHelp = "浏览器助手";
const std::string_view kMenuImportCookies = "导入浏览器Cookie文件";
const std::string_view kMenuQuit = "关闭程序";
const std::string_view kMenuStopDownload = "停止下载";
const std::string_view kMenuRetryFailed = "重试失败的地址";

// The "&" before a letter marks that letter as the entry's keyboard accelerator.
const std::string_view kEditUndo = "撤销(&U)";
const std::string_view kEditCut = "剪切(&T)";
const std::string_view kEditCopy = "复制(&C)";
const std::string_view kEditPaste = "粘贴(&P)";
const std::string_view kEditDelete = "删除(&D)";
const std::string_view kEditSelectAll = "全选(&A)";

const std::string_view kPictureTitle = "在线客服";
const std::string_view kPictureLine1 = "白天与晚间各有专人为您服务";
const std::string_view kPictureLine2 = "左键单击这里与客服聊天";
const std::string_view kPictureHint = "右键单击打开菜单";
const std::string_view kIconCharacter = "禾";

const std::string_view kFolderPickerTitle = "选择要下载的位置";
const std::string_view kDuplicateMessage = "请不要重复打开《青禾淘宝图片搬家工具》！";
const std::string_view kDuplicateCaption = "青禾提醒您：";
const std::string_view kUpdateMessage = "请下载最新版本";
const std::string_view kUnusableFolderMessage =
    "这个文件夹的名称含有无法保存的字符，请另选一个文件夹！";
const std::string_view kCookiePickerTitle = "选择浏览器导出的Cookie文件（cookies.txt）";
const std::string_view kCookieFileFilterName = "Cookie文件";
const std::string_view kAllFilesFilterName = "所有文件";
const std::string_view kCookiesRefusedMessage =
    "这个文件不是浏览器导出的Cookie文件（Netscape cookies.txt 格式），未导入。";

const std::string_view kUpdateAddress = QINGHE_MAKER_HOST "/pvtk/var.txt";
const std::string_view kHomePage = QINGHE_MAKER_HOST "/";
const std::string_view kDownloadPage = QINGHE_MAKER_HOST "/content.asp?id=2";
const std::string_view kMakerShop = "https://shop10000004.taobao.com/";
// The maker and support pages differ only in their ids. kShopFavouritesLink repeats the maker's
// ids but uses "ownerid" where these two use "sellerid".
const std::string_view kMakerFavouritesPage = QINGHE_FAVOURITES_BASE
    "?spm=0.0.0.0&id=10000004&itemid=10000004&itemtype=0&sellerid=10000005&scjjc=1";
const std::string_view kSupportFavouritesPage = QINGHE_FAVOURITES_BASE
    "?spm=0.0.0.0&id=10000006&itemid=10000006&itemtype=0&sellerid=10000007&scjjc=1";
const std::string_view kShopFavouritesLink = QINGHE_FAVOURITES_BASE
    "?spm=0.0.0.0&id=10000004&itemid=10000004&itemtype=0&ownerid=10000005&scjjc=1";
const std::string_view kMessengerSite = "qinghe";

const std::string_view kHelpFileName = "pvtk7_help.chm";
const std::string_view kBrowserHelpFolderName = "浏览器助手";
const std::string_view kBrowserHelpPage = "browser_helper.html";

// std::to_string writes the count in decimal; for example, 12 puts "12" between the fixed prefix
// and suffix.
std::string cookies_taken_message(int count) {
    return "已导入" + std::to_string(count) + "个Cookie，本次运行获取页面时使用。";
}

std::string messenger_address(std::string_view contact) {
    // The contact is appended as given, without escaping, so it must already be valid inside a URL
    // query.
    std::string address = "tencent://message/?uin=";
    address += contact;
    address += "&Site=";
    address += kMessengerSite;
    address += "&Menu=yes";
    return address;
}

std::string_view support_contact_at_hour(int hour) {
    // Hours 8 through 17 inclusive give the day contact. For example, 17 stays day, while 18 and 7
    // give night. Any value outside 8..17, including out-of-range hours, gives night.
    return (hour >= 8 && hour <= 17) ? kDayContact : kNightContact;
}

bool update_announced(const Text& announced) {
    // An empty text is rejected before parsing. Otherwise "8.2" gives about 0.1, which is above
    // the tolerance, so the result is true. "8.1" gives about 0 and "8.0" gives a negative
    // difference, so both are false.
    return !announced.empty() && text_to_number(announced) - kProgramVersion > kVersionTolerance;
}

}  // namespace qinghe::desktop
