#pragma once

#include "platform/core/Vocabulary.h"
// The platform's solutions of enquiries: the lines the platform proposes for an enquiry it cannot quote as it
// was entered, the links between an enquiry's lines and the lines made from them, and the solutions the buyers
// accepted ("GetInquiryDocumentsNew" 16 and 17, "GetEnquirySolutionPost" 1).

#include <QSqlDatabase>
#include <QString>

namespace server {

class Registry;
struct ServerOptions;

void registerEnquirySolutionArea(Registry& r);
void seedEnquirySolutionDemo(QSqlDatabase& db, const ServerOptions& options);

namespace solution {

inline const QString kBusiness = QStringLiteral("GetEnquirySolutionPost");

// Links of enquiry lines (by the line's DocEntry): NextLkID ties an enquiry's line to the solution lines made
// from it, LastLkID ties a line made from a solution to the line(s) it came from.
inline const QString kLineLinks = QStringLiteral("OIPL");
// The lines a pending solution proposes, and their configuration values (DocEntry = the proposed line).
inline const QString kProposedLines = QStringLiteral("OISL");
inline const QString kProposedConfig = QStringLiteral("OISL3");
// Accepted solutions: the old enquiry, the enquiry made from its solution, who accepted it and when.
inline const QString kAccepted = QStringLiteral("OISK");

// The buyer's decision the accept call names.
using domain::codes::sesAccept;

// Link kinds of a line: kept, merged, split, replaced, cannot be quoted.
constexpr int lkNormal = 0;
constexpr int lkMerged = 1;
constexpr int lkSplit = 2;
constexpr int lkReplaced = 3;
constexpr int lkNoQuote = 4;

}  // namespace solution

}  // namespace server
