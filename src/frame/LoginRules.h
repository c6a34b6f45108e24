#pragma once
// The checks the login form makes before it sends anything.

#include <QString>

namespace login {

// The company account that may never log in from this form (the platform's own service account, which the
// remote functions reserve for the text-message gateway). A setting: group "Login", key "SpecialCorpAccount" of
// the program's settings file, with this default.
inline const QString kDefaultSpecialCorpAccount = QStringLiteral("7304815926");
QString specialCorpAccount();

// The message for incomplete input and for the special account.
inline const QString kIncompleteInputText =
    QStringLiteral("请完整输入企业账户、个人账户及个人密码后再进行登录。");

// True when the three entries may be sent: none blank after trimming, and not the special company account.
bool isLoginInputAcceptable(const QString& corpAccount, const QString& userAccount, const QString& password,
                            const QString& specialAccount);

// The company account field holds a full account.
inline constexpr int kCorpAccountLength = 10;

}  // namespace login
