#pragma once
// The fixture the chat service's server tests share: a server on each database with two users of one company,
// one of a second company and an outsider, all logged in, and GetData as the chat client sends it.

#include "tests/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace testsupport {

// The lines of "HWX_SendMsg" as the send panel sends a text to a conversation.
inline QStringList chatSendLines(const QString& chat, const QString& content)
{
    using namespace Qt::StringLiterals;
    return {u"RecGUID="_s, u"SendManGUID="_s, u"ChartType=2"_s, u"AboutID="_s + chat, u"Content="_s + content,
            u"Picguid="_s, u"GTfileguid="_s, u"GTfileName="_s, u"ChatCropGUID="_s + chat, u"CropGUID="_s,
            u"ResultDataset=0"_s};
}

class ChatServerTest : public ::testing::TestWithParam<Database> {
protected:
    void SetUp() override
    {
        using namespace Qt::StringLiterals;
        srv.options().database = GetParam();
        ASSERT_TRUE(srv.start());
        a = srv.addAccount(u"3100000001"_s, u"lihua"_s, u"Pw-1a"_s);
        a2 = srv.addAccount(u"3100000001"_s, u"wangwu"_s, u"Pw-1b"_s);
        b = srv.addAccount(u"3100000002"_s, u"keepr"_s, u"Pw-2a"_s);
        outsider = srv.addAccount(u"3100000003"_s, u"keepr"_s, u"Pw-3a"_s);
        keyA = srv.login(a);
        keyA2 = srv.login(a2);
        keyB = srv.login(b);
        keyOut = srv.login(outsider);
        ASSERT_FALSE(keyA.isEmpty() || keyA2.isEmpty() || keyB.isEmpty() || keyOut.isEmpty());
    }

    // GetData with the lines joined as the client joins them; an error answer fails the test.
    rpc::Record getData(const QString& key, const QString& business, const QStringList& lines)
    {
        using namespace Qt::StringLiterals;
        const rpc::Reply r = srv.call(u"/$Business"_s, u"GetData"_s,
                                      {{u"BusinessName"_s, business},
                                       {u"Params"_s, lines.join(u"\r\n"_s)},
                                       {u"SessionKey"_s, key}});
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.isError() ? rpc::Record() : r.result.record();
    }
    static rpc::Table table(const rpc::Record& r, int n)
    {
        const rpc::Value& v = r.value(QString(QStringLiteral("Dataset") + QString::number(n)));
        return v.isTable() ? v.table() : rpc::Table();
    }
    static QString cell(const rpc::Table& t, int row, QStringView field)
    {
        const qsizetype col = t.fieldIndex(field);
        return col < 0 || row >= t.rows.size() ? QString() : t.rows[row][col].toText();
    }

    ServerFixture srv;
    ServerFixture::Account a, a2, b, outsider;
    QString keyA, keyA2, keyB, keyOut;
};

}  // namespace testsupport
