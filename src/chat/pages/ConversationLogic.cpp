/*
 * Helpers a conversation page calls around its server requests. They turn levels, document kinds,
 * login records and topic records into titles, status texts and ordered ParamText requests, and
 * they shape message text, picture sizes and file names. None of them keeps state, so each result
 * depends only on its arguments, including the clock value passed to defaultGroupCaption.
 */
#include "chat/pages/ConversationLogic.h"

#include "chat/kqChat.Base.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/cards/EnquiryCardText.h"

#include <QFileInfo>

#include <cmath>

namespace chatpages {

QString levelPrefix(int level)
{
    // Levels 5 to 8, and any other value not listed, have no prefix, so their titles start with
    // the counterpart or the caption alone.
    switch (level) {
    case 0: return QStringLiteral("独立沟通:");
    case 1: return QStringLiteral("内部群聊:");
    case 2: return QStringLiteral("正在报价:");
    case 3: return QStringLiteral("完成报价:");
    case 4: return QStringLiteral("售后服务:");
    case 9: return QStringLiteral("投诉与建议:");
    case 10: return QStringLiteral("专属客服:");
    case 11: return QStringLiteral("询价沟通:");
    default: return {};
    }
}

DocumentKind documentKind(const rpc::Table& documents)
{
    // The kind comes from the first row only. A missing DocKind column, an empty table or a value
    // outside 1 to 3 each give None.
    const qsizetype column = documents.fieldIndex(u"DocKind");
    if (column < 0 || documents.rows.isEmpty())
        return DocumentKind::None;
    const qint64 kind = documents.rows.first().at(column).toInteger();
    return kind >= 1 && kind <= 3 ? DocumentKind(kind) : DocumentKind::None;
}

QString documentStatusText(DocumentKind kind, const QString& status)
{
    if (kind != DocumentKind::Enquiry)
        return kq::OrderStatusText(status);
    if (status == domain::codes::recVoided)
        return QStringLiteral("已作废");
    return enquirycards::partStatusText(status);
}

TopicTitles topicTitles(int level, int chatType, const QString& counterpartShortName, const QString& caption,
                        DocumentKind documents)
{
    const bool quoting = level == 2 || level == 3;
    const bool aboutPurchases = documents == DocumentKind::Order || documents == DocumentKind::DeliveryNote;
    // Example: level 2 about orders gives no prefix, while level 2 about enquiries, or level 10,
    // keeps its prefix.
    const QString prefix = quoting && aboutPurchases ? QString() : levelPrefix(level);
    TopicTitles t;
    // Only a chat of type 2 puts the counterpart's short name into the bar. For level 10, type 1
    // and caption C, the bar is prefix + C and the tab is prefix + counterpart.
    t.bar = prefix + (chatType == 2 ? counterpartShortName : QString()) + caption;
    t.tab = level == 1 ? caption : prefix + counterpartShortName;
    return t;
}

ParamText newChatParams(const TChatData& chat, const TLoginData& me)
{
    ParamText p;
    // The lines are added in the order the server reads them, so a new line must not be slotted in
    // between.
    p.add(QStringLiteral("chattype"), chat.ChatType)
        .add(QStringLiteral("Lever"), chat.Level)
        .add(QStringLiteral("ChatGUID"), chat.ChatID)
        .add(QStringLiteral("OrderCaption"), chat.OrderCaption)
        .add(QStringLiteral("CropGUID"), me.CorpGUID)
        .add(QStringLiteral("DESCropGUID"), chat.DestCorpID)
        .add(QStringLiteral("addUserCropGUID"), chat.AddUserCorpID)
        .add(QStringLiteral("MYUserGuid"), me.UserGUID)
        .add(QStringLiteral("UserLever"), 1)
        .add(QStringLiteral("DESUserCount"), chat.DestUserCount)
        .setResultDataset(true);
    // The loop stops at the smaller of DestUserCount and the list's size: a count of 3 with two
    // ids writes DESUserGuid0 and DESUserGuid1 only.
    for (int i = 0; i < chat.DestUserCount && i < chat.DestUserIDs.size(); ++i)
        p.add(QStringLiteral("DESUserGuid") + QString::number(i), chat.DestUserIDs[i]);
    return p;
}

ParamText regetUserParams(const QString& itemA, const QString& itemB, const QStringList& users, int addType)
{
    ParamText p;
    p.add(QStringLiteral("ChatCropItemGUIDB"), itemB)
        .add(QStringLiteral("ChatCropItemGUIDA"), itemA)
        .add(QStringLiteral("DESuserguidCount"), int(users.size()))
        .add(QStringLiteral("ADDTYPE"), addType)
        .setResultDataset(true);
    // Here the count line is taken from the list itself, so it always matches the numbered lines
    // that follow.
    for (int i = 0; i < users.size(); ++i)
        p.add(QStringLiteral("DESuserguid") + QString::number(i), users[i]);
    return p;
}

QString messageContent(const QString& text)
{
    QString t = text;
    t.replace(QChar(0x2029), u'\n');
    t.replace(QChar(0x2028), u'\n');
    // The test runs before flattening, because flattening removes the breaks it looks for.
    // Example: "a\nb" comes back flattened with one QChar(11) appended, while "ab" comes back
    // unchanged.
    const bool hadBreak = t.contains(u'\n') || t.contains(u'\r');
    t = ParamText::flattenLineBreaks(t);
    if (hadBreak)
        t += QChar(11);
    return t;
}

ParamText sendMsgParams(const TLoginData& me, const TCorpData& sideA, const QString& text, const QString& picId,
                        const QString& fileId, const QString& fileName)
{
    ParamText p;
    // RecGUID is sent empty, and side A's conversation id is sent twice, as AboutID and as
    // ChatCropGUID.
    p.add(QStringLiteral("RecGUID"), QString())
        .add(QStringLiteral("SendManGUID"), me.UserGUID)
        .add(QStringLiteral("ChartType"), sideA.Level)
        .add(QStringLiteral("AboutID"), sideA.ChatCorpID)
        .add(QStringLiteral("Content"), messageContent(text))
        .add(QStringLiteral("Picguid"), picId)
        .add(QStringLiteral("GTfileguid"), fileId)
        .add(QStringLiteral("GTfileName"), fileName)
        .add(QStringLiteral("ChatCropGUID"), sideA.ChatCorpID)
        .add(QStringLiteral("CropGUID"), me.CorpGUID)
        .setResultDataset(false);
    return p;
}

QString ownHeader(const TLoginData& me, const QDateTime& when)
{
    TMsgData own;
    own.CorpShortName = me.CorpShortName;
    own.SenderName = me.UserShortName;
    own.Credate = when;
    return chat::messageHeader(own).trimmed();
}

QSize sentPictureSize(QSize picture, int areaWidth)
{
    // The width is at least 1, so an area narrower than 121 still gives a positive width, and a
    // picture of no width is returned before anything is divided by it.
    const int widest = std::max(1, areaWidth - 120);
    if (picture.width() <= widest || picture.width() <= 0)
        return picture;
    // Example: an 800x600 picture in an area 520 wide gives widest 400 and height 600*400/800 =
    // 300, so the result is 400x300.
    const double height = double(picture.height()) * widest / picture.width();
    return {widest, int(std::lround(height))};
}

QString sendFailedText(const QString& text)
{
    return QString(QStringLiteral("您的信息：") + text + QStringLiteral("\r\n发送失败！")).trimmed();
}

QString sharedFileExtension(const QString& sharedName)
{
    // Only the name part is searched, so a dot in a folder name does not count; "a.tar.gz" gives
    // ".gz".
    const QString name = QFileInfo(sharedName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

QString sharedFileTarget(const QString& chosen, const QString& sharedName)
{
    const QString ext = sharedFileExtension(sharedName);
    // Example: with shared "x.xlsx", chosen "report" gives "report.xlsx", and chosen "report.XLSX"
    // stays as it is.
    if (ext.isEmpty() || chosen.endsWith(ext, Qt::CaseInsensitive))
        return chosen;
    return chosen + ext;
}

QString defaultGroupCaption(const QDateTime& now)
{
    return QStringLiteral("临时沟通") + now.toString(QStringLiteral("yyMMdd HH:mm"));
}

QString cardAccountText(const QString& docNum)
{
    return docNum == kPlatformAccount ? kPlatformAccountText : docNum;
}

}  // namespace chatpages
