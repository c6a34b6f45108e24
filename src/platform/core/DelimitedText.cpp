/*
 * Parses and writes quoted, delimiter-separated lists, using one index that walks the text. join
 * quotes any item whose characters split would otherwise treat as separators or quotes.
 */
#include "platform/core/DelimitedText.h"

namespace delimited {

namespace {

bool isBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

}  // namespace

QStringList split(const QString& text, const Options& o)
{
    QStringList out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Does nothing in strict mode, so there the blanks stay part of the items.
    auto skipBlanks = [&] {
        if (!o.strictDelimiter)
            while (i < n && isBlank(text[i]))
                ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        // A quoted item ends at its closing quote; anything that follows it before the delimiter
        // starts a new item, so "a"b gives a and b.
        if (text[i] == o.quote) {
            ++i;
            while (i < n) {
                if (text[i] == o.quote) {
                    if (i + 1 < n && text[i + 1] == o.quote) {
                        item += o.quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != o.delimiter && (o.strictDelimiter || !isBlank(text[i])))
                ++i;
            item = text.mid(start, i - start);
        }
        out.append(item);
        skipBlanks();
        if (i < n && text[i] == o.delimiter) {
            // The loop will not run again, so the empty last item is added here: "a," gives a and
            // an empty item.
            if (i + 1 == n)
                out.append(QString());
            ++i;
            skipBlanks();
        }
    }
    return out;
}

QString join(const QStringList& items, const Options& o)
{
    // Two quotes, because joining in the usual way would give an empty text, which split turns
    // into no items at all.
    if (items.size() == 1 && items.first().isEmpty())
        return QString(o.quote) + o.quote;
    QString out;
    for (qsizetype k = 0; k < items.size(); ++k) {
        const QString& item = items[k];
        bool needQuote = false;
        for (const QChar c : item) {
            if (c == o.quote || c == o.delimiter || (!o.strictDelimiter && c.unicode() <= 32)) {
                needQuote = true;
                break;
            }
        }
        if (k > 0)
            out += o.delimiter;
        if (needQuote) {
            QString quoted = item;
            quoted.replace(o.quote, QString(o.quote) + o.quote);
            out += o.quote + quoted + o.quote;
        } else {
            out += item;
        }
    }
    return out;
}

}  // namespace delimited
