#pragma once
// A read-only INI document held in memory (the update manifest, the service status file): sections and keys
// compare without regard to letter case, CR LF and LF line ends both work, a UTF-8 byte order mark is skipped,
// lines starting with ";" or "#" are comments, and blanks around keys and values are dropped. When a key appears
// twice in a section the first one counts; a section that appears twice adds its keys to the first.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class IniText {
public:
    IniText() = default;
    static IniText fromText(const QString& text);
    static IniText fromUtf8(const QByteArray& bytes);

    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // Decimal, or hexadecimal after "$" or "0x"; the default when missing or unreadable.
    qint64 readInteger(const QString& section, const QString& key, qint64 defaultValue = 0) const;
    // A point as decimal separator whatever the locale; the default when missing or unreadable.
    double readFloat(const QString& section, const QString& key, double defaultValue = 0.0) const;
    // "1"/"0", "true"/"false", "yes"/"no" (any case); the default otherwise.
    bool readBool(const QString& section, const QString& key, bool defaultValue = false) const;

private:
    struct Section {
        QString name;
        QList<std::pair<QString, QString>> entries;
    };
    const Section* findSection(const QString& name) const;
    const QString* findValue(const QString& section, const QString& key) const;
    QList<Section> m_sections;
};
