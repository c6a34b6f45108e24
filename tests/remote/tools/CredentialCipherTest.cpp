// The cipher of remembered credentials: DES-ECB keyed from the installation id.
#include "remote/uConst.h"
#include "remote/uTools.h"

#include <gtest/gtest.h>

namespace {

// SetUp fixes the process-wide installation id to LIC-0001, the key the known values below were
// made with. TearDown puts the earlier id back.
class CredentialCipher : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = InstallationID();
        SetInstallationID(QStringLiteral("LIC-0001"));
    }
    void TearDown() override { SetInstallationID(m_saved); }

private:
    // The id that was in force before the test.
    QString m_saved;
};

} // namespace

// Reference values made independently (the key is the first 8 characters of the upper-case hex MD5 of
// "LIC-0001", "D6A48502"; zero padding to 8-byte blocks).
TEST_F(CredentialCipher, KnownValues)
{
    struct Case {
        const char* name;
        QString plain;
        const char* cipher;
    };
    // 8 bytes fill exactly one block, giving 16 hex digits. The Chinese text is 3+3+3 = 9 UTF-8
    // bytes, which pads to two blocks and 32 hex digits.
    const Case cases[] = {
        {"short", QStringLiteral("admin"), "1d7e0622281bf539"},
        {"one_full_block_no_padding_block", QStringLiteral("12345678"), "e1878848bdeba319"},
        {"utf8_two_blocks", QStringLiteral("张三abc"), "4d2b65af158f4d9613eb8ee892c20b37"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncryptText(c.plain), QString::fromLatin1(c.cipher)) << c.name;
        // Each cipher text must also decrypt back to the exact plain text.
        EXPECT_EQ(DecryptText(QString::fromLatin1(c.cipher)), c.plain) << c.name;
    }
}

TEST_F(CredentialCipher, RoundTrips)
{
    const QString texts[] = {
        QStringLiteral("a"),
        QStringLiteral("Pa55word!"),
        QStringLiteral("青枫鹿客服"),
        QStringLiteral("line\r\nbreak"),
        QStringLiteral("inner") + QChar(u'\0') + QStringLiteral("null"),
        QString(40, QLatin1Char('x')),
    };
    for (const QString& t : texts) {
        const QString cipher = EncryptText(t);
        EXPECT_FALSE(cipher.isEmpty());
        // Whole 8-byte blocks written as hex are always a multiple of 16 characters. For example,
        // 40 x's give 5 blocks and 80 digits.
        EXPECT_EQ(cipher.size() % 16, 0);
        // The output hex is lower case.
        EXPECT_EQ(cipher, cipher.toLower());
        EXPECT_EQ(DecryptText(cipher), t);
    }
}

TEST_F(CredentialCipher, FailuresGiveEmptyText)
{
    const QString good = EncryptText(QStringLiteral("admin"));
    struct Case {
        const char* name;
        QString input;
    };
    const Case cases[] = {
        {"empty", QString()},
        {"not_hex", QStringLiteral("zz7e0622281bf539")},
        {"odd_length", QStringLiteral("1d7e0622281bf53")},
        {"not_whole_blocks", QStringLiteral("1d7e0622")},
        {"blank_inside", QStringLiteral("1d7e0622 81bf539")},
        {"non_ascii", QStringLiteral("１d7e0622281bf539")},
        // Decrypts to bytes that are not UTF-8 text.
        {"garbage_block", QStringLiteral("00112233445566778899aabbccddeeff")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecryptText(c.input), QString()) << c.name;

    EXPECT_EQ(EncryptText(QString()), QString());
    // A trailing NUL cannot be told apart from the zero padding, so such text gets no cipher at
    // all.
    EXPECT_EQ(EncryptText(QStringLiteral("ends") + QChar(u'\0')), QString());
    // Decryption accepts the hex digits in upper case too.
    EXPECT_EQ(DecryptText(good.toUpper()), QStringLiteral("admin")); // hex digits in either case
}

TEST_F(CredentialCipher, AnotherInstallationCannotReadIt)
{
    const QString cipher = EncryptText(QStringLiteral("admin"));
    SetInstallationID(QStringLiteral("LIC-0002"));
    // Changing the installation id changes the key, so both the cipher text and the decryption
    // differ.
    EXPECT_NE(EncryptText(QStringLiteral("admin")), cipher);
    EXPECT_NE(DecryptText(cipher), QStringLiteral("admin"));
}
