// The window's Chinese captions are drawn with real glyphs: on a machine
// without a CJK font every one of them would come out as empty boxes.
#include <QAbstractButton>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

#include "app/desktop_window.h"
#include "app_test_support.h"

using namespace qinghe;
using namespace qinghe::app;

namespace {

// What the text engine could not draw of text in font with a real glyph of
// the font it picked (the primary one or a fallback): the families that gave
// their "missing" box (glyph 0) and the CJK characters no picked font covers;
// empty when every glyph is real.
QStringList missing_glyphs(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList missing;
    int glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        for (const quint32 index : run.glyphIndexes()) {
            ++glyphs;
            const QString note = QStringLiteral("box glyphs in %1").arg(raw.familyName());
            if (index == 0 && !missing.contains(note)) missing << note;
        }
    }
    if (glyphs == 0 && !text.trimmed().isEmpty()) missing << QStringLiteral("no glyph at all");
    // Each CJK character also has to be covered by a font of some run.
    for (const QChar c : text) {
        if (c.script() != QChar::Script_Han) continue;
        bool covered = false;
        for (const QGlyphRun& run : layout.glyphRuns())
            covered = covered || run.rawFont().supportsCharacter(c);
        if (!covered && !missing.contains(QString(c))) missing << QString(c);
    }
    return missing;
}

bool has_han(const QString& text) {
    for (const QChar c : text) {
        if (c.script() == QChar::Script_Han) return true;
    }
    return false;
}

}  // namespace

class CaptionGlyphsTest : public QObject {
    Q_OBJECT

private slots:
    void every_chinese_caption_has_glyphs() {
        testing::WindowFixture f;
        QList<QPair<QString, QFont>> captions;
        captions << qMakePair(f.window->windowTitle(), f.window->font());
        for (auto* button : f.window->findChildren<QAbstractButton*>())
            captions << qMakePair(button->text(), button->font());
        for (auto* label : f.window->findChildren<QLabel*>())
            captions << qMakePair(label->text(), label->font());
        int checked = 0;
        for (const auto& [caption, font] : captions) {
            if (!has_han(caption)) continue;
            ++checked;
            const QStringList missing = missing_glyphs(caption, font);
            QVERIFY2(missing.isEmpty(), qPrintable(caption + QStringLiteral(": ") +
                                                   missing.join(QStringLiteral(", "))));
        }
        // The window has a few dozen captions; most are Chinese.
        QVERIFY2(checked >= 10, qPrintable(QString::number(checked)));
    }

    void a_rendered_caption_differs_from_missing_boxes() {
        // Drawn offscreen, two different Chinese captions give different
        // pictures: boxes for missing glyphs would all look alike.
        testing::WindowFixture f;
        const QFont font = f.window->font();
        auto render = [&](const QString& text) {
            QImage image(200, 40, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
            return image;
        };
        const QImage first = render(QStringLiteral("立即下载"));
        const QImage second = render(QStringLiteral("淘宝地址"));
        QVERIFY(first != render(QString()));
        QVERIFY(first != second);
    }
};

QINGHE_APP_TEST(CaptionGlyphsTest)
#include "caption_glyphs_test.moc"
