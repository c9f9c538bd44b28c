/*
 * Converts between a list of strings and one comma-separated text, quoting the items that would
 * otherwise split or vanish. toCommaText quotes through needsQuotes and doubles inner quotes;
 * fromCommaText undoes this, reading quoted items with readQuoted and splitting other text at
 * commas and blanks, so a list written by one reads back whole through the other.
 */
#include "module/framework/filter/comma_text.h"

namespace nexor::patch {

namespace {

// An empty item needs quotes or it would read back as nothing; any character up to the space, a
// double quote or a comma would split or end the item.
bool needsQuotes(const QString &item) {
    if (item.isEmpty()) return true;
    for (QChar c : item)
        if (c.unicode() <= u' ' || c == u'"' || c == u',') return true;
    return false;
}

bool isSeparatorBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= u' '; }

// Reads a quoted item from the opening quote at `at`; leaves `at` after its closing quote
// (or at the end of an unclosed one).
QString readQuoted(const QString &text, qsizetype &at) {
    QString item;
    ++at;
    while (at < text.size()) {
        if (text[at] == u'"') {
            // A doubled quote stands for one quote, so "a""b" reads as a"b.
            if (at + 1 < text.size() && text[at + 1] == u'"') {
                item += u'"';
                at += 2;
                continue;
            }
            ++at;
            break;
        }
        item += text[at++];
    }
    return item;
}

} // namespace

QString toCommaText(const QStringList &items) {
    QStringList written;
    written.reserve(items.size());
    for (const QString &item : items) {
        if (!needsQuotes(item)) {
            written << item;
            continue;
        }
        QString quoted = item;
        quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        written << u'"' + quoted + u'"';
    }
    return written.join(u',');
}

QStringList fromCommaText(const QString &text) {
    QStringList items;
    qsizetype at = 0;
    while (at < text.size() && isSeparatorBlank(text[at])) ++at;
    while (at < text.size()) {
        if (text[at] == u'"') {
            items << readQuoted(text, at);
        } else {
            const qsizetype start = at;
            while (at < text.size() && text[at].unicode() > u' ' && text[at] != u',') ++at;
            items << text.mid(start, at - start);
        }
        while (at < text.size() && isSeparatorBlank(text[at])) ++at;
        if (at < text.size() && text[at] == u',') {
            if (at + 1 == text.size()) items << QString();  // a comma at the end leaves an empty item
            do {
                ++at;
            } while (at < text.size() && isSeparatorBlank(text[at]));
        }
    }
    return items;
}

} // namespace nexor::patch
