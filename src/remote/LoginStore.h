#pragma once
// The per-user store of the installation id and the remembered logins: an INI settings file in the user's
// config folder, laid out like the registry key it stands in for (values at the top, then UL/<corp>/ with
// Lastindex and the <id>-C / -B / -F triples, and UL/<corp>/List/<UserGUID>/LastDateTime).
//
// Kept passwords never go into the file: "-B" stays empty and the password sits in the system's secret store
// under the company and personal account. Without a secret store no password is kept at all.

#include "remote/uConst.h"

#include <QDateTime>
#include <QString>

#include <memory>

class QSettings;
class SecretStore;

class LoginStore {
public:
    // `filePath` empty: the user's own file (<config>/MOVRA/kqClient.ini). `secrets` may be null (no store).
    LoginStore(QString filePath, SecretStore* secrets);
    ~LoginStore();

    static QString defaultFilePath();
    // The application key name under which everything is kept.
    static QString VersionCode2App() { return QStringLiteral("kqClient"); }

    const QString& filePath() const { return m_filePath; }

    // Writes CreDate and Company when missing, loads or creates LicID (into InstallationID) and reads
    // LastCorpAccount. `now` is the first-start date written to CreDate.
    void InitRegistry(const QDateTime& now = QDateTime::currentDateTime());

    // Reads the remembered logins of a 10-character company account into LoginAccountList and LastUserIndex.
    // Throws remote::RemoteError("企业账户长度必须为10位，当前内容不符合。") for any other length. Nothing
    // changes when the account has no remembered logins.
    void LoadUserList(const QString& corpAccount);
    // The kept password and keep flag of a remembered personal account (letter case ignored).
    void GetUserPw(const QString& userAccount, QString& password, bool& savePassword) const;
    // Remembers a successful login of `corpAccount` (the session's company) and writes the list.
    void AddUser(const QString& corpAccount, const QString& userAccount, const QString& password, bool savePassword);
    // Writes LastCorpAccount and the whole list of `corpAccount` under fresh entry ids; `lastIndex` -1 leaves
    // the stored position alone.
    void SaveRegistry(const QString& corpAccount, int lastIndex);
    // The previous entry date of the user (or `curdate` minus one day) and stores `curdate` as the new one.
    QDateTime GetRegistryEnterDate(const QString& corpAccount, const QString& userGuid, const QDateTime& curdate);

    // False when no secret store answers: "保存密码" then keeps nothing.
    bool canKeepPasswords() const;

    int LastUserIndex = 0;
    QString LastCorpAccount;
    TLoginAccountList LoginAccountList;

    // The secret-store key of a remembered password.
    static QString secretKey(const QString& corpAccount, const QString& userAccount);

    // Dates as the registry kept them: 8 bytes, a little-endian double of days since 1899-12-30.
    static QByteArray encodeDate(const QDateTime& value);
    static QDateTime decodeDate(const QByteArray& bytes);  // invalid unless exactly 8 bytes of a sane date

private:
    std::unique_ptr<QSettings> open() const;
    int findAccount(const QString& userAccount) const;

    QString m_filePath;
    SecretStore* m_secrets;
};
