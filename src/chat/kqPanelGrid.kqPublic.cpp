/*
 * Helpers shared by the chat pages: reading datasets and cells out of an RPC reply, turning a
 * message row into TMsgData, copying a reply dataset into a MemTable, setting line spacing in a
 * text edit, and laying out the on-disk cache for chat files. The reply readers fail quietly: a
 * reply that is not a record, a missing dataset, an empty table or a missing column each give an
 * empty value. The cache root is process-wide state behind a mutex, set with setChatCacheRoot and
 * falling back to AppCachePath when empty.
 */
#include "chat/kqPanelGrid.kqPublic.h"

#include "platform/core/Guid.h"
#include "platform/core/MemTable.h"
#include "platform/core/RpcTable.h"
#include "remote/uConst.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace chat {

namespace {
QMutex g_rootLock;
QString g_root;
}  // namespace

void SetLineSpacing(QTextEdit* edit)
{
    if (!edit)
        return;
    QTextCursor cursor(edit->document());
    // The 150% proportional line height is merged into every block of the document, so other block
    // formatting stays.
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(format);
    cursor.clearSelection();
}

void PlayMailBeep()
{
    QApplication::beep();
}

rpc::Table replyTable(const rpc::Value& reply, const QString& DatasetName)
{
    if (!reply.isRecord())
        return {};
    const rpc::Value& v = reply.record().value(DatasetName);
    return v.isTable() ? v.table() : rpc::Table();
}

QString rowCell(const rpc::Table& t, const QList<rpc::Value>& row, QStringView field)
{
    // The column is found by name in t, so row must be one of t's rows.
    const qsizetype col = t.fieldIndex(field);
    return col < 0 ? QString() : row.at(col).toText();
}

QString firstCell(const rpc::Table& t, QStringView field)
{
    return t.rows.isEmpty() ? QString() : rowCell(t, t.rows.first(), field);
}

TMsgData messageOfRow(const rpc::Table& t, const QList<rpc::Value>& row, QStringView shortNameField)
{
    TMsgData m;
    m.SenderID = rowCell(t, row, u"sendmanGUID");
    m.SenderName = rowCell(t, row, u"showname");
    m.ChatCorpID = rowCell(t, row, u"ChatCropGUID");
    m.Content = rowCell(t, row, u"Content");
    const qsizetype date = t.fieldIndex(u"credate");
    // Credate stays default when the column is missing.
    if (date >= 0)
        m.Credate = row.at(date).dateTime();
    m.PicID = rowCell(t, row, u"picguid");
    m.FileID = rowCell(t, row, u"GTfileguid");
    m.FileName = rowCell(t, row, u"GTfileName");
    m.CorpShortName = rowCell(t, row, shortNameField);
    return m;
}

bool RecordDataSetToMemTable(const rpc::Value& reply, MemTable& table, const QString& DatasetName)
{
    if (!reply.isRecord() || !reply.record().value(DatasetName).isTable())
        return false;
    rpc::tableToMemTable(reply.record().value(DatasetName).table(), table);
    table.first();
    return true;
}

QString chatCacheRoot()
{
    QMutexLocker lock(&g_rootLock);
    return g_root.isEmpty() ? AppCachePath() : g_root;
}

void setChatCacheRoot(const QString& root)
{
    QMutexLocker lock(&g_rootLock);
    // A non-empty root gets a trailing slash so paths can be appended directly; an empty root
    // brings back the fallback.
    g_root = root.isEmpty() || root.endsWith(u'/') ? root : root + u'/';
}

bool CachePath(const QString& FileID, QString& Path)
{
    Path.clear();
    if (!guid::isGuidText(FileID, true))
        return false;
    // Files are spread over two folder levels, named by the id's first character and then its
    // second. Path is filled for any id that passes the check, even when false is returned; a
    // missing folder is created and reported as not cached.
    const QString folder = chatCacheRoot() + FileID.left(1) + u'/' + FileID.mid(1, 1);
    Path = folder + u'/' + FileID;
    if (!QFileInfo(folder).isDir()) {
        QDir().mkpath(folder);
        return false;
    }
    return QFileInfo(Path).isFile();
}

}  // namespace chat
