/*
 * Splits SQL text into tokens that together cover every character, so joining their texts gives
 * the input back. tokenizeSql scans left to right and picks a token kind from the current
 * character and the one after it, with helpers to skip quoted runs and numbers. Unterminated
 * strings, quoted identifiers and block comments run to the end of the input rather than failing.
 * SqlToken::value strips quotes and undoes doubled quotes, and sqlParameterNames collects the
 * distinct parameter names from the token stream.
 */
#include "core/db/sql_tokenizer.h"

#include <QStringList>

namespace nexor::db {

namespace {

bool isIdentifierStart(QChar c) { return c.isLetter() || c == u'_'; }
// $ and # may continue a name but not start one, so "#x" gives an operator token "#" and then the
// identifier "x".
bool isIdentifierPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; }

// Index just past a quoted run that starts at start (the opening quote); a doubled quote
// stays inside. An unterminated run ends with the input.
qsizetype skipQuoted(QStringView s, qsizetype start, QChar quote) {
    qsizetype i = start + 1;
    while (i < s.size()) {
        if (s[i] == quote) {
            // A doubled quote is an escaped quote: in 'it''s' the scan steps over the pair and
            // stops only at the final quote.
            if (i + 1 < s.size() && s[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return s.size();
}

qsizetype skipNumber(QStringView s, qsizetype i) {
    while (i < s.size() && s[i].isDigit()) ++i;
    // The dot counts only when a digit follows it, so "1." gives the number "1" and then the
    // punctuation ".".
    if (i < s.size() && s[i] == u'.' && i + 1 < s.size() && s[i + 1].isDigit()) {
        ++i;
        while (i < s.size() && s[i].isDigit()) ++i;
    }
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) ++j;
        // The exponent is taken only if digits follow it: in "1e" the number ends before the e,
        // which then starts an identifier; "1.5e+3x" gives "1.5e+3".
        if (j < s.size() && s[j].isDigit()) {
            while (j < s.size() && s[j].isDigit()) ++j;
            i = j;
        }
    }
    return i;
}

QString unquote(QStringView inner, QChar quote) {
    QString out = inner.toString();
    // Undoes the doubling, so it''s becomes it's.
    out.replace(QString(2, quote), QString(quote));
    return out;
}

} // namespace

bool SqlToken::isWord(QStringView word) const {
    return kind == Identifier && text.compare(word, Qt::CaseInsensitive) == 0;
}

QString SqlToken::value() const {
    switch (kind) {
    case String:
        // The closing quote is dropped only when it is present and is not the opening one: "'abc"
        // (unterminated) gives abc, and the text "'" alone gives an empty value.
        return unquote(QStringView(text).mid(1, text.size() - (text.endsWith(u'\'') && text.size() > 1 ? 2 : 1)), u'\'');
    case QuotedIdentifier:
        return unquote(QStringView(text).mid(1, text.size() - (text.endsWith(u'"') && text.size() > 1 ? 2 : 1)), u'"');
    case Parameter:
        // A quoted parameter such as :"A""b" drops the colon, then its quotes, giving A"b; any
        // other parameter just drops the colon.
        if (text.size() > 1 && text[1] == u'"') {
            QStringView quoted = QStringView(text).mid(1);
            return unquote(quoted.mid(1, quoted.size() - (quoted.endsWith(u'"') && quoted.size() > 1 ? 2 : 1)), u'"');
        }
        return text.mid(1);
    default:
        return text;
    }
}

SqlTokens tokenizeSql(QStringView s) {
    SqlTokens tokens;
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto push = [&](SqlToken::Kind kind, qsizetype start, qsizetype end) {
        tokens.push_back(SqlToken{kind, s.mid(start, end - start).toString(), int(start)});
    };
    while (i < n) {
        const QChar c = s[i];
        // A null QChar past the end matches none of the two-character tests below, so the last
        // character falls to the single-character cases.
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        const qsizetype start = i;
        // Each branch advances i by at least one character, which ends the loop and keeps every
        // character in exactly one token.
        if (c.isSpace()) {
            while (i < n && s[i].isSpace()) ++i;
            push(SqlToken::Whitespace, start, i);
        } else if (c == u'-' && next == u'-') {
            while (i < n && s[i] != u'\n' && s[i] != u'\r') ++i;
            push(SqlToken::LineComment, start, i);
        } else if (c == u'/' && next == u'*') {
            const qsizetype close = s.indexOf(u"*/", i + 2);
            i = close < 0 ? n : close + 2;
            push(SqlToken::BlockComment, start, i);
        } else if (c == u'\'') {
            i = skipQuoted(s, i, u'\'');
            push(SqlToken::String, start, i);
        } else if (c == u'"') {
            i = skipQuoted(s, i, u'"');
            push(SqlToken::QuotedIdentifier, start, i);
        } else if (c == u':' && next == u'"') {
            i = skipQuoted(s, i + 1, u'"');
            push(SqlToken::Parameter, start, i);
        } else if (c == u':' && (isIdentifierStart(next) || next.isDigit())) {
            i += 1;
            while (i < n && isIdentifierPart(s[i])) ++i;
            push(SqlToken::Parameter, start, i);
        } else if (isIdentifierStart(c)) {
            while (i < n && isIdentifierPart(s[i])) ++i;
            push(SqlToken::Identifier, start, i);
        } else if (c.isDigit() || (c == u'.' && next.isDigit())) {
            i = skipNumber(s, i);
            push(SqlToken::Number, start, i);
        } else if (c == u'(' || c == u')' || c == u',' || c == u';' || c == u'.') {
            ++i;
            push(SqlToken::Punctuation, start, i);
        } else {
            static const char16_t *twoChar[] = {u"||", u"<=", u">=", u"<>", u"!=", u":=", u"::", u"=>", u"**"};
            bool matched = false;
            for (const char16_t *op : twoChar) {
                if (c == QChar(op[0]) && next == QChar(op[1])) {
                    i += 2;
                    matched = true;
                    break;
                }
            }
            // Any other character becomes a one-character operator, so unknown input never stops
            // the scan.
            if (!matched) ++i;
            push(SqlToken::Operator, start, i);
        }
    }
    return tokens;
}

QStringList sqlParameterNames(QStringView sql) {
    QStringList names;
    for (const SqlToken &t : tokenizeSql(sql)) {
        if (t.kind != SqlToken::Parameter) continue;
        const QString name = t.value();
        // The comparison ignores case, so :Id and :ID give one entry, spelled as it first appears.
        if (!names.contains(name, Qt::CaseInsensitive)) names.append(name);
    }
    return names;
}

} // namespace nexor::db
