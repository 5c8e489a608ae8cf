/*
 * Converts between the core's GBK texts, which end lines with CR LF, and the QStrings of the
 * widgets, which use a bare LF. Text from Qt is first normalised and then encoded; when encoding
 * fails, it falls back to encoding piece by piece.
 */
#include "app/qt_text.h"

#include "base/gbk.h"

namespace qinghe::app {

QString from_utf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString to_qstring(const Text& gbk) {
    QString s = QString::fromStdString(gbk_to_utf8(gbk));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

namespace {

// The whole string is tried first. Only when that fails is each character encoded alone, so that
// one character GBK cannot hold costs a single "?" and not the whole text.
Text encode_lossy(const QString& s) {
    Text whole;
    if (utf8_to_gbk(s.toStdString(), whole)) return whole;
    // Rare: convert one character (or surrogate pair) at a time.
    Text out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A high surrogate together with its low one is one character, so an emoji becomes one "?"
        // and not two. A high surrogate in the last position is taken alone.
        qsizetype n = (s[i].isHighSurrogate() && i + 1 < s.size()) ? 2 : 1;
        Text piece;
        out += utf8_to_gbk(s.mid(i, n).toStdString(), piece) ? piece : Text("?");
        i += n - 1;
    }
    return out;
}

}  // namespace

Text to_text(const QString& s) {
    QString t = s;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QChar(u'\r'), QChar(u'\n'));
    t.replace(QChar::ParagraphSeparator, QChar(u'\n'));
    t.replace(QChar::LineSeparator, QChar(u'\n'));
    // Order matters: every kind of break first becomes "\n" and only then "\r\n". So "a\r\nb" ends
    // as "a\r\nb" and not "a\r\r\nb".
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // The core's texts never hold a zero byte.
    t.remove(QChar(u'\0'));
    return encode_lossy(t);
}

bool path_to_text(const QString& path, Text& out) { return utf8_to_gbk(path.toStdString(), out); }

}  // namespace qinghe::app
