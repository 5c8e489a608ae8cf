// The desktop program's side of the browser extension: messages of the
// browser bridge arriving through the single-instance channel, the cookie
// file entry and the help page entry of the popup menu.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "app/address_box.h"
#include "app/browser_link.h"
#include "app/desktop_window.h"
#include "app/message_boxes.h"
#include "app/qt_text.h"
#include "app/single_instance.h"
#include "app_test_support.h"
#include "base/browser_pages.h"
#include "base/instance_channel.h"
#include "engine/dispatcher.h"

using namespace qinghe;
using namespace qinghe::app;

namespace {

// The first popup menu action whose text matches exactly, or null, so a test can check that the
// entry exists before triggering it.
QAction* menu_entry(DesktopWindow& window, const QString& text) {
    for (QAction* a : window.popup_menu()->actions())
        if (a->text() == text) return a;
    return nullptr;
}

// The bytes of a channel message encoded by the same encode_channel_message that the bridge's
// sender uses.
QByteArray channel_bytes(ChannelRequest request, std::vector<std::string> lines) {
    return QByteArray::fromStdString(encode_channel_message({request, std::move(lines)}));
}

}  // namespace

// Each slot makes its own WindowFixture; init and cleanup run around every slot.
class BrowserLinkTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The page folder of this test: XDG_DATA_HOME names the data folder.
        QVERIFY(data.isValid());
        // Set before browser_page_folder is read, so that the folder made on the next line lies
        // inside this test's temporary folder.
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        QDir().mkpath(QString::fromStdString(browser_page_folder()));
    }
    // Unset after every slot so that nothing after this test sees the temporary data folder.
    void cleanup() { qunsetenv("XDG_DATA_HOME"); }

    // A Page message naming a file inside the page folder puts that path alone into the address
    // box and starts a batch at once; the page holds no item, yet the batch must still finish
    // within 20 seconds.
    void a_page_of_the_page_folder_is_harvested_at_once() {
        testing::WindowFixture f;
        const QString page =
            QDir(QString::fromStdString(browser_page_folder())).filePath("taobao-123.html");
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body>no item</body></html>");
        file.close();
        QSignalSpy finished(f.window.get(), &DesktopWindow::batch_finished_signal);
        receive_channel_message(*f.window,
                                channel_bytes(ChannelRequest::Page, {page.toStdString()}));
        QCOMPARE(f.window->address_box()->toPlainText(), page + QStringLiteral("\n"));
        QVERIFY(batch_running(f.window->main_window()));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    }

    // Each message must leave the box as it was and start no batch: a page outside the folder, a
    // page never written, a path climbing out through .., another file name, a list with a line
    // that is not an address, an item address with an extra parameter, an unknown request and an
    // empty message.
    void pages_from_elsewhere_and_strange_messages_change_nothing() {
        testing::WindowFixture f;
        QTemporaryDir elsewhere;
        const QString outside = QDir(elsewhere.path()).filePath("taobao-123.html");
        QFile(outside).open(QIODevice::WriteOnly);
        const QString folder = QString::fromStdString(browser_page_folder());
        const QByteArray messages[] = {
            channel_bytes(ChannelRequest::Page, {outside.toStdString()}),
            channel_bytes(ChannelRequest::Page, {(folder + "/taobao-999.html").toStdString()}),
            channel_bytes(ChannelRequest::Page, {(folder + "/../taobao-1.html").toStdString()}),
            channel_bytes(ChannelRequest::Page, {(folder + "/notes.html").toStdString()}),
            channel_bytes(ChannelRequest::ReplaceAddresses,
                          {"https://item.taobao.com/item.htm?id=1", "/etc/passwd"}),
            channel_bytes(ChannelRequest::ReplaceAddresses,
                          {"https://item.taobao.com/item.htm?spm=a&id=1"}),
            QByteArray("run\n/bin/sh\n"),
            QByteArray(),
        };
        // Taken once before the loop, so a message that slipped through would also fail every
        // later comparison.
        const QString before = f.window->address_box()->toPlainText();
        for (const QByteArray& message : messages) {
            receive_channel_message(*f.window, message);
            QCOMPARE(f.window->address_box()->toPlainText(), before);
            QVERIFY(!batch_running(f.window->main_window()));
        }
    }

    // Claims a real instance name unique to this process, so that runs of the test at the same
    // time do not meet, and hands what it receives to the window.
    void lists_arrive_through_the_running_copys_channel() {
        testing::WindowFixture f;
        const QString name =
            QStringLiteral("qinghe-browser-test-%1").arg(QCoreApplication::applicationPid());
        InstanceGuard guard(name);
        QVERIFY(guard.claim());
        connect(&guard, &InstanceGuard::message_received, f.window.get(),
                [&f](const QByteArray& bytes) { receive_channel_message(*f.window, bytes); });
        const std::string a = "https://item.taobao.com/item.htm?id=11";
        const std::string b = "https://detail.1688.com/offer/22.html";
        // What the bridge sends, written by the bridge's own sender.
        QVERIFY(send_to_running_copy(
            name.toStdString(), encode_channel_message({ChannelRequest::ReplaceAddresses, {a}})));
        // QTRY_COMPARE waits because the message arrives through the event loop; replacing leaves
        // the single address followed by a line break.
        QTRY_COMPARE(f.window->address_box()->toPlainText(), QString::fromStdString(a + "\n"));
        QVERIFY(send_to_running_copy(
            name.toStdString(), encode_channel_message({ChannelRequest::ExtendAddresses, {a, b}})));
        // Extending adds only b: a is in the box already and is not written twice.
        QTRY_COMPARE(f.window->address_box()->toPlainText(),
                     QString::fromStdString(a + "\n" + b + "\n"));
        // An empty connection (the bridge's probe) is no message.
        QSignalSpy messages(&guard, &InstanceGuard::message_received);
        // The empty send itself succeeds, yet the guard must emit nothing; the 100 ms wait gives a
        // stray signal time to arrive before counting.
        QVERIFY(send_to_running_copy(name.toStdString(), ""));
        QTest::qWait(100);
        QCOMPARE(messages.size(), 0);
    }

    // Tries a file of tab-separated cookie lines, a file in another form and a cancelled picker in
    // turn; only the good file's message reports its two lines as two imported cookies.
    void the_cookie_entry_reads_a_cookie_file_for_this_run() {
        testing::WindowFixture f;
        QTemporaryDir folder;
        const QString good = QDir(folder.path()).filePath("cookies.txt");
        const QString bad = QDir(folder.path()).filePath("notes.txt");
        QFile g(good);
        QVERIFY(g.open(QIODevice::WriteOnly));
        const QByteArray cookies =
            ".taobao.com\tTRUE\t/\tFALSE\t0\tcookie2\tv\n.tmall.com\tTRUE\t/\tFALSE\t0\ta\tb\n";
        g.write(cookies);
        g.close();
        QFile n(bad);
        QVERIFY(n.open(QIODevice::WriteOnly));
        n.write("cookie2=v\n");
        n.close();
        QAction* entry = menu_entry(*f.window, QStringLiteral("导入浏览器Cookie文件"));
        QVERIFY(entry);
        for (const QString& file : {good, bad, QString()}) {
            // The picker hook returns the prepared path; an empty path stands for a cancelled
            // dialog.
            set_cookie_file_picker([file](QWidget*) { return file; });
            clear_message_answers();
            // One answer is queued for the message box the entry may show.
            queue_message_answer(1);
            entry->trigger();
            if (file.isEmpty()) {
                QCOMPARE(shown_messages().size(), 0);  // cancelled: nothing
            } else {
                QCOMPARE(shown_messages().size(), 1);
                QCOMPARE(shown_messages()[0].contains(QStringLiteral("已导入2个Cookie")),
                         file == good);
            }
        }
        // Reset so that the hook does not reach into later tests.
        set_cookie_file_picker({});
        QVERIFY(g.open(QIODevice::ReadOnly));
        QCOMPARE(g.readAll(), cookies);  // never written back
    }

    // The entry writes the help page and its picture under the work folder's 浏览器助手 folder and
    // opens the page once; the page must hold a fixed identifier string.
    void the_help_entry_writes_and_opens_the_browser_help_page() {
        testing::WindowFixture f;
        QAction* entry = menu_entry(*f.window, QStringLiteral("浏览器助手"));
        QVERIFY(entry);
        entry->trigger();
        QCOMPARE(f.opened.size(), 1);
        const QString page =
            QDir(f.work.path()).filePath(QStringLiteral("浏览器助手/browser_helper.html"));
        QVERIFY(f.opened[0].endsWith(QStringLiteral("browser_helper.html")));
        QFile written(page);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains("pcdhkhjdjkfgolcdhbifcbpnmpacajog"));
        QVERIFY(QFile::exists(
            QDir(f.work.path()).filePath(QStringLiteral("浏览器助手/images/browser_popup.png"))));
    }

private:
    // A member made once per test object, so every slot shares one temporary folder and its page
    // folder; files written in one slot are still there in the next.
    QTemporaryDir data;
};

// The moc include below is needed because the class with Q_OBJECT is defined in this .cpp file.
QINGHE_APP_TEST(BrowserLinkTest)
#include "browser_link_test.moc"
