#pragma once
// The file groups of pictures: which kind of document a picture pair belongs to. The values travel as text
// ("FilGrpID=", the upload's "KindID") and are compared exactly; client and server use the same list.

#include <QString>
#include <QStringList>

namespace filegroups {

inline const QString fgEnquiryPart = QStringLiteral("07FA3EE5-7170-4D1C-A531-D5F5F9DC2778");
inline const QString fgPurchasePart = QStringLiteral("75F5D7F9-5094-4406-BB0A-FC49E898666D");
inline const QString fgReturnPart = QStringLiteral("B002CBE9-9486-445D-93E6-A86DE7F9DF25");
inline const QString fgCarModel = QStringLiteral("A7B00017-BD2A-41D6-B2A6-64C97727B89C");
inline const QString fgPurchaseOrder = QStringLiteral("CDC5F116-B5DA-4678-90D2-3211E4CB7A3F");
inline const QString fgDeliveryNote = QStringLiteral("C660CCE5-7810-4476-B52E-3AEC52F07982");

inline const QStringList& all()
{
    static const QStringList groups{fgEnquiryPart, fgPurchasePart, fgReturnPart,
                                    fgCarModel,    fgPurchaseOrder, fgDeliveryNote};
    return groups;
}

inline bool isFileGroup(const QString& text)
{
    return all().contains(text);
}

// The sides of the two square pictures of a pair that the client makes of every document picture: the large one
// and its thumbnail. A smaller picture is not enlarged, so these are the most a document picture has.
inline constexpr int kLargePictureSide = 1000;
inline constexpr int kSmallPictureSide = 100;

}  // namespace filegroups
