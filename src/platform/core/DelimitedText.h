#pragma once
// Splitting and joining delimited lists (DelimitedText and CommaText), the form in which stored values and
// server texts write their lists.
//
// Splitting, with StrictDelimiter off: leading blanks and control characters are skipped, and they end an
// unquoted item just as the delimiter does ("a b,c" gives a, b, c). With it on, only the delimiter separates
// and blanks stay in the items. An item that starts with the quote character runs to the closing quote, a
// doubled quote standing for one quote character; a missing closing quote takes the rest of the text. A
// delimiter at the very end adds an empty item.
//
// Joining quotes an item (doubling its quote characters) when it holds the quote character or the delimiter,
// and, with StrictDelimiter off, also a blank or a control character. A list of one empty item gives two quotes.

#include <QChar>
#include <QString>
#include <QStringList>

namespace delimited {

struct Options {
    QChar delimiter = QLatin1Char(',');
    QChar quote = QLatin1Char('"');
    bool strictDelimiter = false;
};

QStringList split(const QString& text, const Options& options = {});
QString join(const QStringList& items, const Options& options = {});

// The comma text: delimiter ",", quote '"', StrictDelimiter off.
inline QStringList splitCommaText(const QString& text)
{
    return split(text);
}
inline QString commaText(const QStringList& items)
{
    return join(items);
}

}  // namespace delimited
