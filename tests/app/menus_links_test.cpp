// The popup menu, the links to the maker and support, the help entry, the
// folder buttons and the tray icon's clicks.
#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "app/clickable_label.h"
#include "app/desktop_window.h"
#include "app/help_file.h"
#include "app/message_boxes.h"
#include "app/shell.h"
#include "app_test_support.h"
#include "base/date_time.h"

using namespace qinghe;
using namespace qinghe::app;

namespace {

// Fixes the program's clock at the given hour of one day while the object lives; the destructor
// clears the hook with an empty function.
struct ClockAt {
    explicit ClockAt(int hour) {
        set_clock([hour] { return make_date_time(2013, 11, 17, hour, 0, 0); });
    }
    ~ClockAt() { set_clock({}); }
};

// The fixed start and end of a chat address; chat_number takes the contact number between them.
const QString kChatStart = QStringLiteral("tencent://message/?uin=");
const QString kChatEnd = QStringLiteral("&Site=qinghe&Menu=yes");

// The part between kChatStart and kChatEnd, or an empty text when the address lacks either, so a
// wrong form fails the non-empty checks; e.g. start, 123 and end together give 123.
QString chat_number(const QString& address) {
    if (!address.startsWith(kChatStart) || !address.endsWith(kChatEnd)) return {};
    return address.mid(kChatStart.size(), address.size() - kChatStart.size() - kChatEnd.size());
}

// The window system turns a right press into a context menu event for the
// widget under the mouse; QTest's clicks bypass that step, so send it.
void right_click(QWidget* target, QPoint at) {
    QTest::mousePress(target, Qt::RightButton, Qt::NoModifier, at);
    // Both the widget position and its global one are given; the menu placement test expects the
    // menu at the global point plus 3, 3.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &event);
    QTest::mouseRelease(target, Qt::RightButton, Qt::NoModifier, at);
}

}  // namespace

// Each slot builds a fresh WindowFixture, whose opened list gathers the addresses the window
// opens, in order.
class MenusLinksTest : public QObject {
    Q_OBJECT

private slots:
    // The exact entries in menu order, with separators shown as -; adding or moving an entry
    // changes this list and the tests that skip or find entries by text.
    void popup_menu_entries_in_order() {
        testing::WindowFixture f;
        QMenu* menu = f.window->popup_menu();
        QCOMPARE(menu->title(), QStringLiteral("右键菜单"));
        QStringList entries;
        for (QAction* a : menu->actions())
            entries.append(a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(entries,
                 (QStringList{QStringLiteral("打开作者淘宝店"), QStringLiteral("收藏作者淘宝店"),
                              QStringLiteral("收藏客服淘宝店"), QStringLiteral("-"),
                              QStringLiteral("打开官方网站"), QStringLiteral("下载新版本"),
                              QStringLiteral("-"), QStringLiteral("使用帮助"),
                              QStringLiteral("浏览器助手"), QStringLiteral("导入浏览器Cookie文件"),
                              QStringLiteral("关闭程序")}));
    }

    // Triggers every entry that opens a page, skipping separators, quitting, help, the browser
    // helper and cookie import, which leaves five; in order, index 1 and 2 are the two favourites
    // entries and 4 the download entry.
    void popup_entries_open_the_maker_pages() {
        testing::WindowFixture f;
        QStringList opened;
        for (QAction* a : f.window->popup_menu()->actions()) {
            if (a->isSeparator() || a->text() == QStringLiteral("关闭程序") ||
                a->text() == QStringLiteral("使用帮助") ||
                a->text() == QStringLiteral("浏览器助手") ||
                a->text() == QStringLiteral("导入浏览器Cookie文件"))
                continue;
            a->trigger();
        }
        QCOMPARE(f.opened.size(), 5);
        QVERIFY(f.opened[1].contains(QStringLiteral("/popup/add_collection.htm?")));
        QVERIFY(f.opened[1].contains(QStringLiteral("&sellerid=")));
        QVERIFY(f.opened[2].contains(QStringLiteral("/popup/add_collection.htm?")));
        QVERIFY(f.opened[1] != f.opened[2]);
        QVERIFY(f.opened[4].endsWith(QStringLiteral("/content.asp?id=2")));
        // The contact label opens the same favourites page as the second entry.
        QTest::mouseClick(f.window->counter_label(), Qt::LeftButton);
        QCOMPARE(f.opened.last(), f.opened[1]);
        // The favourites link opens the same page with ownerid where the menu entries have
        // sellerid.
        QTest::mouseClick(f.window->favourites_link(), Qt::LeftButton);
        QVERIFY(f.opened.last().contains(QStringLiteral("/popup/add_collection.htm?")));
        QVERIFY(f.opened.last().contains(QStringLiteral("&ownerid=")));
    }

    void right_click_shows_the_menu_beside_the_mouse() {
        testing::WindowFixture f;
        const QPoint inside(20, 40);  // an empty spot of the window
        right_click(f.window.get(), inside);
        QTRY_VERIFY(f.window->popup_menu()->isVisible());
        // The menu opens 3 pixels right of and below the mouse, in global coordinates.
        QCOMPARE(f.window->popup_menu()->pos(), f.window->mapToGlobal(inside) + QPoint(3, 3));
        f.window->popup_menu()->hide();
    }

    // Two more places open the same menu: a right click on the picture panel and a left click on
    // the group label.
    void menu_places_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("button");
        QTest::newRow("picture panel, right button")
            << QStringLiteral("picture") << int(Qt::RightButton);
        QTest::newRow("group label, left button") << QStringLiteral("group") << int(Qt::LeftButton);
    }

    void menu_places() {
        QFETCH(QString, place);
        QFETCH(int, button);
        testing::WindowFixture f;
        QWidget* target = place == QStringLiteral("picture")
                              ? static_cast<QWidget*>(f.window->picture_panel())
                              : f.window->group_label();
        // Right clicks go through right_click so that a context menu event is sent; left clicks
        // are plain mouse clicks.
        if (button == Qt::RightButton)
            right_click(target, QPoint(5, 5));
        else
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTRY_VERIFY(f.window->popup_menu()->isVisible());
        f.window->popup_menu()->hide();
        // Neither opened a chat or a page.
        QVERIFY(f.opened.isEmpty());
    }

    // The picture panel's chat goes to the day contact at 08:00 and 17:00 and to the night contact
    // at 07:00, 18:00 and midnight, so both edges of the day are checked.
    void picture_panel_chat_follows_the_hour_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("contact");  // 1 day, 2 night
        QTest::newRow("07:00") << 7 << 2;
        QTest::newRow("08:00") << 8 << 1;
        QTest::newRow("17:00") << 17 << 1;
        QTest::newRow("18:00") << 18 << 2;
        QTest::newRow("00:00") << 0 << 2;
    }

    void picture_panel_chat_follows_the_hour() {
        QFETCH(int, hour);
        QFETCH(int, contact);
        testing::WindowFixture f;
        // The support links name the two contacts.
        QTest::mouseClick(f.window->support_link(1), Qt::LeftButton);
        QTest::mouseClick(f.window->support_link(2), Qt::LeftButton);
        QCOMPARE(f.opened.size(), 2);
        const QString day = chat_number(f.opened[0]);
        const QString night = chat_number(f.opened[1]);
        // Both numbers must be read and differ, else the hour check below could not tell the
        // contacts apart.
        QVERIFY(!day.isEmpty() && !night.isEmpty() && day != night);
        QVERIFY(f.window->support_link(1)->text().endsWith(day));
        QVERIFY(f.window->support_link(2)->text().endsWith(night));

        // Set only now, for the panel click; it ends with the slot.
        ClockAt clock(hour);
        QTest::mouseClick(f.window->picture_panel(), Qt::LeftButton);
        QCOMPARE(f.opened.size(), 3);
        QCOMPARE(chat_number(f.opened[2]), contact == 1 ? day : night);
    }

    // A cancelled picker, an empty answer, leaves the box unchanged; a picked folder fills both
    // the box and the save folder text. The lambda holds answer by reference, so each change of
    // answer sets what the next click gets.
    void browse_takes_the_picked_folder_only() {
        testing::WindowFixture f;
        QTemporaryDir other;
        QString asked_title;
        QString answer = other.path();
        set_folder_picker([&](QWidget*, const QString& title) {
            asked_title = title;
            return answer;
        });
        const QString before = f.window->save_folder_box()->text();
        answer.clear();  // cancelled
        QTest::mouseClick(f.window->browse_button(), Qt::LeftButton);
        QCOMPARE(asked_title, QStringLiteral("选择要下载的位置"));
        QCOMPARE(f.window->save_folder_box()->text(), before);
        answer = other.path();
        QTest::mouseClick(f.window->browse_button(), Qt::LeftButton);
        QCOMPARE(f.window->save_folder_box()->text(), other.path());
        QCOMPARE(f.window->save_folder_text(), other.path().toStdString());

        // The open-folder button shows the save folder itself.
        QTest::mouseClick(f.window->open_folder_button(), Qt::LeftButton);
        // The open-folder button passes the folder as a file URL, not as a plain path.
        QCOMPARE(f.opened.last(), QUrl::fromLocalFile(other.path()).toString());
    }

    // A folder name with a character outside GBK, here an emoji, is refused: the box keeps its
    // text and exactly one information message is shown.
    void browse_refuses_a_folder_gbk_cannot_name() {
        testing::WindowFixture f;
        set_folder_picker(
            [](QWidget*, const QString&) { return QStringLiteral("/home/u/\U0001F600"); });
        const QString before = f.window->save_folder_box()->text();
        QTest::mouseClick(f.window->browse_button(), Qt::LeftButton);
        QCOMPARE(f.window->save_folder_box()->text(), before);
        QCOMPARE(shown_messages(),
                 QStringList{QStringLiteral(
                     "信息：|这个文件夹的名称含有无法保存的字符，请另选一个文件夹！")});
    }

    // The tips panel writes the embedded help file into the work folder and opens it; a file
    // already there is opened as it is, even when its bytes differ, and a deleted one is written
    // again from the embedded bytes.
    void help_is_written_once_and_opened() {
        testing::WindowFixture f;
        const QString path = f.work.filePath(QStringLiteral("pvtk7_help.chm"));
        QTest::mouseClick(f.window->tips_panel(), Qt::LeftButton);
        QCOMPARE(f.opened.last(), QUrl::fromLocalFile(path).toString());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        written.close();
        // The written file is byte for byte the embedded one.
        QCOMPARE(bytes, QByteArray::fromStdString(std::string(embedded_help_file())));
        QVERIFY(bytes.startsWith("ITSF"));

        // An older file of that name is opened unchanged.
        QVERIFY(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
        written.write("older help");
        written.close();
        for (QAction* a : f.window->popup_menu()->actions())
            if (a->text() == QStringLiteral("使用帮助")) a->trigger();
        // The menu entry opens the help a second time without rewriting the file.
        QCOMPARE(f.opened.size(), 2);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("older help"));
        written.close();

        // Deleted, it is written anew.
        QVERIFY(QFile::remove(path));
        f.window->open_help();
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), bytes);
    }

    // Double clicks hide and show the window in turn, while a single Trigger click changes nothing
    // and shows no menu; whether a tray icon is shown follows whether the platform has a tray.
    void tray_double_clicks_toggle_the_window() {
        testing::WindowFixture f;
        // The offscreen platform has no tray; the window copes.
        QCOMPARE(f.window->show_tray_icon(), QSystemTrayIcon::isSystemTrayAvailable());
        QVERIFY(f.window->isVisible());
        f.window->tray_activated(QSystemTrayIcon::DoubleClick, QPoint(400, 300));
        QVERIFY(!f.window->isVisible());
        f.window->tray_activated(QSystemTrayIcon::DoubleClick, QPoint(400, 300));
        QVERIFY(f.window->isVisible());
        f.window->tray_activated(QSystemTrayIcon::Trigger, QPoint(400, 300));
        QVERIFY(f.window->isVisible());
        QVERIFY(!f.window->popup_menu()->isVisible());
    }

    // A right click on the tray shows the hidden window and opens the menu beside the mouse.
    void tray_right_button_brings_window_and_menu() {
        testing::WindowFixture f;
        f.window->hide();
        const QPoint mouse(600, 500);
        f.window->tray_activated(QSystemTrayIcon::Context, mouse);
        QVERIFY(f.window->isVisible());
        QTRY_VERIFY(f.window->popup_menu()->isVisible());
        // The rectangle's right() is its last pixel column, one left of its edge, so the check
        // below adds 1.
        const QRect menu = f.window->popup_menu()->geometry();
        // Top-right corner 5 pixels left of and above the mouse.
        QCOMPARE(QPoint(menu.right() + 1, menu.top()), mouse - QPoint(5, 5));
        f.window->popup_menu()->hide();
    }

    // The quit entry hides the window and marks the main window closed.
    void quit_entry_closes_the_window() {
        testing::WindowFixture f;
        for (QAction* a : f.window->popup_menu()->actions())
            if (a->text() == QStringLiteral("关闭程序")) a->trigger();
        QVERIFY(!f.window->isVisible());
        QVERIFY(f.window->main_window().is_closed());
    }
};

// The moc include below is needed because the class with Q_OBJECT is defined in this .cpp file.
QINGHE_APP_TEST(MenusLinksTest)
#include "menus_links_test.moc"
