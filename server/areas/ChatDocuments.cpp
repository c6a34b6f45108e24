// The documents a conversation is about, as its document page lists them, and the platform's part in a
// conversation about a document.
//
// - A topic is an enquiry's or one of its lines' (OIDD, OIPD), or an order's or one of its lines' (OPOR, POR1). A
//   line's conversation opened about a delivery note (its order id names the note that holds the line) is about
//   that note. Only documents of the conversation's side companies count.
// - A document is listed once per vehicle, each part under its own vehicle: an enquiry has one vehicle, an order
//   and a note one for each enquiry vehicle their parts were bought for, named as the first of those enquiries (by
//   id) recorded it. Voided parts are out of their order and their note.
// - States: an enquiry and its parts in the enquiry's processing states (a voided enquiry as voided); an order in
//   the order's, a note shipped until it is received; their parts in their own state, else in their order's.
// - The platform's staff for the document's company (its exclusive service staff, else the platform's default ones)
//   take part in every conversation about an enquiry, an order or a note: the platform is a side of it, they are
//   members there, so a question put to the platform about a whole enquiry reaches someone who answers.

#include "platform/core/Guid.h"
#include "server/Registry.h"
#include "server/Store.h"
#include "server/areas/ChatShared.h"
#include "server/areas/DeliveryTables.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/PurchaseOrdersArea.h"
#include "server/areas/PurchasingArea.h"

#include <QHash>
#include <QList>
#include <QSqlQuery>

#include <algorithm>
#include <functional>

namespace server::chat {

namespace {

using namespace Qt::StringLiterals;

// The side companies of the conversation bound last, as the end of a condition.
const QString kOfSides = u" IN (SELECT CropGUID FROM HWXChatSides WHERE ChatCropGUID = ?)"_s;

QStringList firstColumn(QSqlQuery q)
{
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

struct DocumentVehicle {
    QString id;
    QString model;
    QString modelEnquiry;  // the enquiry the model was taken from
    QString document;
    QString number;
    QString status;
};

using VehicleId = std::function<QString(const QString& document, const QString& owner, const QString& car)>;
using DocumentHeaders = QHash<QString, std::pair<QString, QString>>;  // document -> number, state

// The parts of orders or of a note as `lines` reads them (DatarowID, document, KQOwnID, CarID, the enquiry, its car
// model, part name, quantity, state), each listed under its vehicle's row. `vehicleId` names a vehicle's row by its
// document, owner and car; `header` gives a document's number and state.
void listByVehicle(QSqlQuery lines, const VehicleId& vehicleId, const DocumentHeaders& header, TopicDocuments& out)
{
    QList<DocumentVehicle> vehicles;
    QHash<QString, qsizetype> index;
    while (lines.next()) {
        const QString document = lines.value(1).toString();
        const QString id = vehicleId(document, lines.value(2).toString(), lines.value(3).toString());
        auto it = index.find(id);
        if (it == index.end()) {
            const auto head = header.value(document);
            it = index.insert(id, vehicles.size());
            vehicles.append({id, QString(), QString(), document, head.first, head.second});
        }
        DocumentVehicle& v = vehicles[*it];
        const QString enquiry = lines.value(4).toString();
        if (!enquiry.isEmpty() && (v.modelEnquiry.isEmpty() || enquiry < v.modelEnquiry)) {
            v.modelEnquiry = enquiry;
            v.model = lines.value(5).toString();
        }
        out.lines.rows.append({rpc::Value(lines.value(0).toString()), rpc::Value(id),
                               rpc::Value(lines.value(6).toString()), rpc::Value(lines.value(7).toDouble()),
                               rpc::Value(lines.value(8).toString())});
    }
    for (const DocumentVehicle& v : vehicles)
        out.documents.rows.append({rpc::Value(v.id), rpc::Value(v.model), rpc::Value(v.number), rpc::Value(v.status),
                                   rpc::Value(qint64(out.kind))});
}

// What a part of an order or a note shows: id, its order, its vehicle, its enquiry and car model, name, quantity,
// state. Binds the voided record state.
const QString kOrderPartColumns =
    u"SELECT l.DatarowID, %1, COALESCE(l.KQOwnID, ''), COALESCE(l.CarID, ''), COALESCE(l.InquiryID, ''), "
    u"COALESCE(d.CarTypeName, ''), COALESCE(l.PartName, ''), l.Num, COALESCE(NULLIF(l.PchStats, ''), o.PchStats) "
    u"FROM POR1 l JOIN OPOR o ON o.DocEntry = l.DocEntry LEFT JOIN OIDD d ON d.DocEntry = l.InquiryID "
    u"WHERE COALESCE(l.Status, '') <> ? AND "_s;

void enquiryDocuments(QSqlDatabase db, const QStringList& ids, TopicDocuments& out)
{
    for (const QString& id : ids) {
        QSqlQuery d = exec(db,
                           u"SELECT COALESCE(CarTypeName, ''), DocNum, CASE WHEN Status = ? THEN ? ELSE InqStats END "
                           u"FROM OIDD WHERE DocEntry = ?"_s,
                           {enquiry::codes::recVoided, enquiry::codes::recVoided, id});
        if (!d.next())
            continue;
        out.documents.rows.append({rpc::Value(id), rpc::Value(d.value(0).toString()), rpc::Value(d.value(1).toString()),
                                   rpc::Value(d.value(2).toString()), rpc::Value(qint64(out.kind))});
        d.finish();
        QSqlQuery l = exec(db,
                           u"SELECT l.DocEntry, COALESCE(NULLIF(l.PartName, ''), (SELECT g.Name FROM PartCatalogue g "
                           u"WHERE g.DocEntry = l.KQPartID), ''), l.Num, l.InqStats FROM OIPD l WHERE l.InquiryID = ? "
                           u"AND COALESCE(l.Status, '') <> ? ORDER BY l.SerialNo, l.DocEntry"_s,
                           {id, enquiry::codes::recDeleted});
        while (l.next())
            out.lines.rows.append({rpc::Value(l.value(0).toString()), rpc::Value(id), rpc::Value(l.value(1).toString()),
                                   rpc::Value(l.value(2).toDouble()), rpc::Value(l.value(3).toString())});
    }
}

void orderDocuments(QSqlDatabase db, const QStringList& ids, TopicDocuments& out)
{
    for (const QString& id : ids) {
        DocumentHeaders header;
        {
            QSqlQuery o = exec(db, u"SELECT DocNum, CASE WHEN Status = ? THEN ? ELSE PchStats END FROM OPOR "
                                   u"WHERE DocEntry = ?"_s,
                               {enquiry::codes::recVoided, enquiry::codes::recVoided, id});
            if (o.next())
                header.insert(id, {o.value(0).toString(), o.value(1).toString()});
        }
        listByVehicle(exec(db,
                           kOrderPartColumns.arg(u"l.DocEntry"_s)
                               + u"l.DocEntry = ? ORDER BY l.SerialNo, l.DatarowID"_s,
                           {enquiry::codes::recVoided, id}),
                      &purchaseorders::vehicleLineId, header, out);
    }
}

void noteDocuments(QSqlDatabase db, const QString& note, TopicDocuments& out)
{
    DocumentHeaders header;
    {
        QSqlQuery n = exec(db,
                           u"SELECT DocNum, CASE WHEN Status = ? THEN ? WHEN COALESCE(RcvMan, '') <> '' THEN ? "
                           u"ELSE ? END FROM ODLN WHERE DocEntry = ?"_s,
                           {enquiry::codes::recVoided, enquiry::codes::recVoided, purchaseorders::codes::pstReceived,
                            purchaseorders::codes::pstShipped, note});
        if (n.next())
            header.insert(note, {n.value(0).toString(), n.value(1).toString()});
    }
    const auto vehicleOfNote = [](const QString& noteId, const QString& owner, const QString& car) {
        return fixedGuid(u"DeliveryVehicle/"_s + noteId + u"/"_s + owner + u"/"_s + car);
    };
    listByVehicle(exec(db, kOrderPartColumns.arg(u"l.DlvCfmID"_s)
                               + u"l.DlvCfmID = ? ORDER BY o.Credate, o.DocEntry, l.SerialNo, l.DatarowID"_s,
                       {enquiry::codes::recVoided, note}),
                  vehicleOfNote, header, out);
}

// The kind of the topic's documents, their company and ids.
TopicDocuments findDocuments(QSqlDatabase db, const Registry& registry, const Conversation& conv, QStringList& ids)
{
    TopicDocuments found;
    if (!guid::isGuidText(conv.chatGuid))
        return found;
    const auto known = [&registry](const QString& table) { return registry.table(table) != nullptr; };
    const QString topic = conv.chatGuid;
    const auto pick = [&](DocumentKind kind, QSqlQuery q) {
        while (q.next()) {
            if (found.corp.isEmpty())
                found.corp = q.value(1).toString();
            ids << q.value(0).toString();
        }
        if (!ids.isEmpty())
            found.kind = kind;
        return !ids.isEmpty();
    };
    if (known(enquiry::kHeaders) && known(enquiry::kLines)
        && pick(DocumentKind::Enquiry,
                exec(db,
                     u"SELECT d.DocEntry, d.CorpGUID FROM OIDD d WHERE (d.ChatGUID = ? OR d.DocEntry IN (SELECT "
                     u"l.InquiryID FROM OIPD l WHERE l.ChatGUID = ?)) AND d.CorpGUID"_s
                         + kOfSides + u" ORDER BY d.Credate, d.DocEntry"_s,
                     {topic, topic, conv.chatCropGuid})))
        return found;
    if (!known(purchasing::kOrders) || !known(purchasing::kOrderLines))
        return found;
    if (known(delivery::kNotes) && guid::isGuidText(conv.order)
        && pick(DocumentKind::DeliveryNote,
                exec(db,
                     u"SELECT n.DocEntry, n.CorpGUID FROM ODLN n WHERE n.DocEntry = ? AND EXISTS (SELECT 1 FROM POR1 l "
                     u"WHERE l.DlvCfmID = n.DocEntry AND l.ChatGUID = ?) AND n.CorpGUID"_s
                         + kOfSides,
                     {conv.order, topic, conv.chatCropGuid})))
        return found;
    pick(DocumentKind::Order,
         exec(db,
              u"SELECT o.DocEntry, o.CorpGUID FROM OPOR o WHERE (o.ChatGUID = ? OR o.DocEntry IN (SELECT l.DocEntry "
              u"FROM POR1 l WHERE l.ChatGUID = ?)) AND o.CorpGUID"_s
                  + kOfSides + u" ORDER BY o.Credate, o.DocEntry"_s,
              {topic, topic, conv.chatCropGuid}));
    return found;
}

}  // namespace

TopicDocuments topicDocuments(QSqlDatabase db, const Registry& registry, const Conversation& conv, bool withRows)
{
    QStringList ids;
    TopicDocuments out = findDocuments(db, registry, conv, ids);
    out.documents.fields = {{u"DocEntry"_s, FieldType::Guid, 36}, {u"Name"_s, FieldType::String, 100},
                            {u"DocNum"_s, FieldType::String, 30}, {u"STATUS"_s, FieldType::String, 36},
                            {u"DocKind"_s, FieldType::Integer, 0}};
    out.lines.fields = {{u"DocEntry"_s, FieldType::Guid, 36}, {u"InquiryID"_s, FieldType::Guid, 36},
                        {u"Name"_s, FieldType::String, 100}, {u"Num"_s, FieldType::Float, 0},
                        {u"STATUS"_s, FieldType::String, 36}};
    if (!withRows)
        return out;
    switch (out.kind) {
    case DocumentKind::Enquiry: enquiryDocuments(db, ids, out); break;
    case DocumentKind::Order: orderDocuments(db, ids, out); break;
    case DocumentKind::DeliveryNote: noteDocuments(db, ids.value(0), out); break;
    case DocumentKind::None: break;
    }
    return out;
}

QStringList documentStaff(QSqlDatabase db, const QString& corp)
{
    QStringList staff = firstColumn(exec(db, u"SELECT SievID FROM HWXServiceStaff WHERE Kind = 1 AND CorpGUID = ? "
                                             u"ORDER BY RowID"_s,
                                         {corp}));
    if (staff.isEmpty())
        staff = firstColumn(exec(db, u"SELECT SievID FROM HWXServiceStaff WHERE Kind = 1 AND CorpGUID = '' "
                                     u"ORDER BY RowID"_s));
    return staff;
}

void addDocumentStaff(QSqlDatabase db, const Registry& registry, const Conversation& conv)
{
    const TopicDocuments topic = topicDocuments(db, registry, conv, false);
    if (topic.kind == DocumentKind::None)
        return;
    exec(db, u"INSERT INTO HWXChatSides (ChatCropItemGUID, ChatCropGUID, CropGUID) VALUES (?, ?, ?) "
             u"ON CONFLICT DO NOTHING"_s,
         {newGuid(), conv.chatCropGuid, kPlatformCorp});
    for (const QString& user : documentStaff(db, topic.corp))
        if (companyOfUser(db, user) == kPlatformCorp)
            addMember(db, conv.chatCropGuid, user);
}

std::optional<Side> counterpartSide(QSqlDatabase db, const Registry& registry, const Conversation& conv,
                                    const QString& myCorp, const QString& named)
{
    QList<Side> others;
    {
        QSqlQuery q = exec(db, u"SELECT ChatCropItemGUID, CropGUID FROM HWXChatSides WHERE ChatCropGUID = ? "
                               u"AND CropGUID <> ? ORDER BY CropGUID"_s,
                           {conv.chatCropGuid, myCorp});
        while (q.next())
            others.append({q.value(0).toString(), q.value(1).toString()});
    }
    if (others.size() <= 1)
        return others.isEmpty() ? std::nullopt : std::optional<Side>(others.first());
    for (const Side& s : others)
        if (!named.isEmpty() && s.corp == named)
            return s;
    // Where the platform reads along, the workshop and its supplier talk to each other, and the platform knows the
    // conversation by the supplier, as the whole document's own conversation is already the workshop's.
    const QString owner = topicDocuments(db, registry, conv, false).corp;
    const auto rank = [&](const Side& s) { return s.corp == kPlatformCorp ? 2 : s.corp == owner ? 1 : 0; };
    return *std::min_element(others.cbegin(), others.cend(),
                             [&](const Side& a, const Side& b) { return rank(a) < rank(b); });
}

}  // namespace server::chat
