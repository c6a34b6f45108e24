#include "chat/pages/kqPanelGrid.Tabs.DocumentPage.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "platform/core/RpcTable.h"
#include "platform/widgets/Colors.h"

#include <QApplication>
#include <QClipboard>

namespace kq {

namespace {
const QString kStatusTag = QStringLiteral("status");
}  // namespace

TDocumentPage::TDocumentPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DocumentPage"));
    ui::fillBackground(this, infopage::kPageColour);
    FOrderlistpanel = infopage::makeHeader(this, QRect(0, 0, infopage::kWidth - 1, 24),
                                           {{QStringLiteral("KQ配件名称"), 163}, {QStringLiteral("数量"), 50},
                                            {QStringLiteral("状态"), 80}});
    FOrderlistgrid = infopage::makeGridBox(this, QRect(0, 25, infopage::kWidth, 429), &FOrderlistkbmtablemaster, 3);
    FOrderlistgrid.grid->setObjectName(QStringLiteral("FOrderlistgrid"));
    setUpTemplates();
}

TDocumentPage::~TDocumentPage()
{
    delete FOrderlistgrid.box;
}

void TDocumentPage::setUpTemplates()
{
    const int w = infopage::kWidth - 3;
    TkqBandTemplate& d = FOrderlistgrid.grid->gFirstBand();
    d.DataSource = &FOrderlistkbmtablemaster;
    d.GuidField = QStringLiteral("DocEntry");
    d.CountUserData1 = QStringLiteral("Order");
    d.Left = 1;
    d.Width = w;
    d.Height = 50;
    d.style.Color = QColor(255, 255, 255);
    d.style.BorderLine = blLeft | blTop | blBottom;
    d.style.BorderColor = QColor(192, 192, 192);
    d.ShowTreeBtn = true;
    LabelSpec& model = d.addLabel(QRect(30, 0, w - 31, 25));
    model.kqFieldName = QStringLiteral("Name");
    model.FieldCaption = QStringLiteral("车型:");
    model.Font = infopage::font(10);
    LabelSpec& number = d.addLabel(QRect(30, 25, w - 111, 25));
    number.kqFieldName = QStringLiteral("DocNum");
    number.Font = infopage::font(10);
    number.Cursor = Qt::IBeamCursor;
    number.Hint = QStringLiteral("双击复制单号");
    number.events.OnDblClick = [](QObject* sender) {
        if (auto* l = qobject_cast<TkqDBLable*>(sender))
            QApplication::clipboard()->setText(l->text());
    };
    LabelSpec& status = d.addLabel(QRect(w - 81, 25, 80, 25));
    status.FontColor = infopage::kStatusColour;
    status.Alignment = Qt::AlignCenter;
    status.Font = infopage::font(10);
    status.tags.ConstUserData1 = kStatusTag;
    d.OnAppenLabel = [this](TkqDBLable* label, TkqBand*) {
        if (label->tags.ConstUserData1 == kStatusTag)
            label->setText(OrderStatusText(FOrderlistkbmtablemaster.value(u"STATUS").toString()));
    };

    TkqBandTemplate& p = d.subBand();
    p.DataSource = &FOrderlistkbmtable;
    p.KeyField = QStringLiteral("InquiryID");
    p.KeyFieldParent = QStringLiteral("DocEntry");
    p.GuidField = QStringLiteral("DocEntry");
    p.CountUserData1 = QStringLiteral("Part");
    p.Left = 1;
    p.Width = w;
    p.Height = 25;
    p.style.Color = QColor(255, 255, 255);
    p.style.BorderLine = blLeft | blBottom;
    p.style.BorderColor = QColor(210, 210, 210);
    LabelSpec& name = p.addLabel(QRect(25, 0, 138, 25));
    name.kqFieldName = QStringLiteral("Name");
    name.Font = infopage::font(9);
    LabelSpec& num = p.addLabel(QRect(163, 0, 50, 25));
    num.kqFieldName = QStringLiteral("Num");
    num.Alignment = Qt::AlignCenter;
    num.Font = infopage::font(9);
    LabelSpec& lineStatus = p.addLabel(QRect(213, 0, 78, 25));
    lineStatus.Alignment = Qt::AlignCenter;
    lineStatus.FontColor = infopage::kStatusColour;
    lineStatus.Font = infopage::font(9);
    lineStatus.tags.ConstUserData1 = kStatusTag;
    p.OnAppenLabel = [this](TkqDBLable* label, TkqBand*) {
        if (label->tags.ConstUserData1 == kStatusTag)
            label->setText(OrderStatusText(FOrderlistkbmtable.value(u"STATUS").toString()));
    };
}

void TDocumentPage::fill(const rpc::Table& documents, const rpc::Table& lines)
{
    FOrderlistgrid.grid->close();
    rpc::tableToMemTable(lines, FOrderlistkbmtable);
    rpc::tableToMemTable(documents, FOrderlistkbmtablemaster);
    FOrderlistkbmtablemaster.first();
    if (!FOrderlistkbmtablemaster.isEmpty() && FOrderlistkbmtable.fieldCount() > 0 && !FOrderlistgrid.grid->firstBand())
        FOrderlistgrid.grid->open();
}

}  // namespace kq
