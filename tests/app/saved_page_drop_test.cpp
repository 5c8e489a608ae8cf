// A saved item page dropped onto the address box becomes a line of the list,
// as a data package does; the model decides, the window carries it out.
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "app/address_box.h"
#include "app/desktop_window.h"
#include "app_test_support.h"

using namespace qinghe;
using namespace qinghe::app;

// Each row writes a small page file under a temporary folder, then sends the window a drag-enter
// followed by a drop carrying that file's local URL. It then checks the address text the window
// ends up with.
class SavedPageDropTest : public QObject {
    Q_OBJECT

private slots:
    // The three rows cover both extensions and an upper-case spelling, so every row passes only if
    // the extension is matched without regard to case.
    void saved_pages_are_added_as_lines_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("html") << QStringLiteral("item.html");
        QTest::newRow("htm") << QStringLiteral("item.htm");
        QTest::newRow("upper case") << QStringLiteral("ITEM.HTML");
    }

    void saved_pages_are_added_as_lines() {
        QFETCH(QString, name);
        testing::WindowFixture f;
        QTemporaryDir dir;
        DesktopWindow& w = *f.window;
        const QString path = dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html></html>");
        file.close();
        // A line is already in the box, so the dropped path must be appended after it rather than
        // replace it.
        w.set_address_text("http://a.example/1.jpg");

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at = w.address_box()->geometry().center();
        // The enter event goes first, and the drop at the same point and with the same data
        // follows, both sent straight to the window.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &drop);

        // The old line and the dropped file's path are joined by CR LF, the line separator the
        // list uses.
        QCOMPARE(w.address_text(), "http://a.example/1.jpg\r\n" + path.toStdString());
    }
};

QINGHE_APP_TEST(SavedPageDropTest)
#include "saved_page_drop_test.moc"
