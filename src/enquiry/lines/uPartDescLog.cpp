/*
 * Builds the remark-log dialog of one line. It has a read-only configuration grid at the top,
 * which appears only when an enquiry line has configuration rows, and below it the log grid beside
 * a memo with add, cancel and close buttons. FormShow sets the add button and captions by
 * SearchKind, loads the configuration for an enquiry line, then loads the log. Every load goes
 * through the kLogBusiness call with different parameters. Adding takes two presses of btnAdd: the
 * first opens the memo, the second sends its text and reloads the log from the same reply.
 * m_adding stops row changes from overwriting a draft, and m_hasAppend picks the close result.
 */
#include "enquiry/lines/uPartDescLog.h"

#include "enquiry/config/PartConfigRules.h"
#include "enquiry/config/PartFields.h"
#include "enquiry/lines/LineDialogRules.h"
#include "forms/ConfigChoiceGrid.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "platform/core/MemTableModel.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/IChatFacade.h"
#include "remote/RemoteError.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uTools.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

using namespace linedialogs;
using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcPartDescLog, "orvane.enquiry.remarklog")

// The configuration list shows this many item rows before it scrolls.
constexpr int kVisibleConfigRows = 5;

// The log's rows with their whole text as the cell's hint (a long remark is cut in the grid).
class LogModel : public MemTableModel {
public:
    using MemTableModel::MemTableModel;

    // Only the tooltip role differs: it returns the displayed text, so a remark cut short in the
    // grid can be read whole. An empty cell gives a null QVariant, so no empty tooltip appears.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::ToolTipRole) {
            const QString text = MemTableModel::data(index, Qt::DisplayRole).toString();
            return text.isEmpty() ? QVariant() : QVariant(text);
        }
        return MemTableModel::data(index, role);
    }
};

}  // namespace

TfrmPartDescLog::TfrmPartDescLog(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(u"frmPartDescLog"_s, kLogCaption, TitleBar::TitleOnly);
    // All four tables are set up alike, but only the log gets its fields here; the configuration
    // tables are filled from the server's datasets in LoadKQPartConfig.
    for (MemTable* t : {&kbmtblPartLog, &kbmtblConfig, &kbmtblConfigValue, &kbmtblConfigSet})
        SetupMemTable(*t);
    // The log's columns stand before the first answer (and after an answer without its table).
    kbmtblPartLog.addField(u"CreDate"_s, FieldType::DateTime);
    kbmtblPartLog.addField(u"Name"_s, FieldType::String, 50);
    kbmtblPartLog.addField(u"Remark"_s, FieldType::Memo);
    kbmtblPartLog.createTable();

    cxvrtclgrdConfig = new forms::ConfigChoiceGrid;
    cxvrtclgrdConfig->setObjectName(u"cxvrtclgrdConfig"_s);
    cxvrtclgrdConfig->setReadOnly(true);
    const partconfig::ConfigSection config =
        partconfig::configSection(this, cxvrtclgrdConfig, Qt::ScrollBarAsNeeded, 0);
    m_configArea = config.section;
    m_configScroll = config.scroll;
    // The section stays hidden until ShowConfig finds at least one configuration row.
    m_configArea->hide();

    grdLog = new QTableView(this);
    grdLog->setObjectName(u"grdLog"_s);
    // The model reads kbmtblPartLog directly and picks its columns by field name, so the grid
    // follows every refill of the table.
    m_logModel = new LogModel(&kbmtblPartLog, grdLog);
    m_logModel->setColumns({u"CreDate"_s, u"Name"_s, u"Remark"_s});
    m_logModel->setHeaderCaption(u"CreDate"_s, u"录入时间"_s);
    m_logModel->setHeaderCaption(u"Name"_s, u"录入人"_s);
    m_logModel->setHeaderCaption(u"Remark"_s, kDefaultRemarkColumn);
    grdLog->setModel(m_logModel);
    grdLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLog->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLog->setWordWrap(true);
    grdLog->setAlternatingRowColors(true);
    grdLog->horizontalHeader()->setStretchLastSection(true);
    grdLog->horizontalHeader()->setHighlightSections(false);
    grdLog->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grdLog->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Fixed widths suit the date and the person; the remark takes the rest, being the stretched
    // last section.
    grdLog->setColumnWidth(0, 128);
    grdLog->setColumnWidth(1, 76);
    grdLog->setMinimumWidth(420);

    auto* memoCaption = new QLabel(kMemoCaption, this);
    memoCaption->setObjectName(u"lblMemo"_s);
    mmoRemark = new QPlainTextEdit(this);
    mmoRemark->setObjectName(u"mmoRemark"_s);
    // The memo is disabled whenever it is not in adding mode, so this style keeps a viewed remark
    // readable instead of greyed out.
    mmoRemark->setStyleSheet(u"QPlainTextEdit:disabled { color: #303030; background: #F6F7F9; }"_s);
    mmoRemark->setMinimumWidth(240);
    btnAdd = partconfig::dialogButton(kAddCaption, u"btnAdd"_s, this);
    btnCancel = partconfig::dialogButton(kCancelCaption, u"btnCancel"_s, this);
    // Its place is kept while it is hidden, so "添加"/"保存" never moves under the pointer.
    QSizePolicy keep = btnCancel->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    btnCancel->setSizePolicy(keep);
    btnCancel->hide();
    btnClose = partconfig::dialogButton(kCloseCaption, u"btnClose"_s, this);

    auto* memoButtons = forms::trailingButtons({btnAdd, btnCancel});
    auto* memoColumn = new QVBoxLayout;
    memoColumn->addWidget(memoCaption);
    memoColumn->addWidget(mmoRemark, 1);
    memoColumn->addLayout(memoButtons);

    auto* middle = new QHBoxLayout;
    middle->addWidget(grdLog, 3);
    middle->addLayout(memoColumn, 2);

    auto* bottom = forms::trailingButtons({btnClose});

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(10, 10, 10, 10);
    main->addWidget(m_configArea);
    main->addLayout(middle, 1);
    main->addLayout(bottom);
    resize(760, 460);

    // The current row is kept in two directions: selecting in the grid sets the model's current
    // row, and the model's change refreshes the memo. An invalid index, as when the selection is
    // cleared, leaves the model's row as it was.
    connect(m_logModel, &MemTableModel::currentRowChanged, this, [this] { showCurrentRemark(); });
    connect(grdLog->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    m_logModel->setCurrentRow(current.row());
            });
    connect(btnAdd, &QPushButton::clicked, this, &TfrmPartDescLog::btnAddClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmPartDescLog::btnCancelClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmPartDescLog::btnCloseClick);
    FormCreate();
}

TfrmPartDescLog::~TfrmPartDescLog() = default;

void TfrmPartDescLog::FormShow()
{
    // Both are set again on every show: adding depends on the caller's CanAdd, and the memo stays
    // read-only until adding starts.
    btnAdd->setEnabled(CanAdd);
    mmoRemark->setEnabled(false);
    // A kind without captions keeps the column caption and title set in the constructor.
    if (const auto captions = captionsOfKind(SearchKind)) {
        m_logModel->setHeaderCaption(u"Remark"_s, captions->remarkColumn);
        setWindowTitle(captions->form);
    }
    if (SearchKind == kKindEnquiry) {
        // If the form is gone after the configuration load, the log is not asked for.
        if (!forms::survives(this, [this] { LoadKQPartConfig(); }))
            return;
    } else {
        // Any kind other than an enquiry line never shows configuration.
        m_configArea->hide();
    }
    LoadRemarkLog(false);
}

void TfrmPartDescLog::LoadKQPartConfig()
{
    const auto reply = remote::callForForm(this, context(), kLogBusiness, configParams(pPartID, SearchKind));
    // A failed call closes the three tables so no earlier configuration lingers; ShowConfig still
    // runs and hides the area when it gets no rows.
    if (!reply) {
        for (MemTable* t : {&kbmtblConfig, &kbmtblConfigValue, &kbmtblConfigSet})
            t->close();
    } else {
        // The reply's datasets 0, 1 and 2 fill the configuration, its values and its set, in that
        // order.
        RtcDataSetToMemTable(reply->dataset(0), kbmtblConfig);
        RtcDataSetToMemTable(reply->dataset(1), kbmtblConfigValue);
        RtcDataSetToMemTable(reply->dataset(2), kbmtblConfigSet);
    }
    ShowConfig();
}

void TfrmPartDescLog::ShowConfig()
{
    // Old rows are cleared first so a reload does not add them twice.
    cxvrtclgrdConfig->clearRows();
    const QList<ConfigRowChoice> rows = configRows(kbmtblConfig, kbmtblConfigValue, kbmtblConfigSet);
    if (rows.isEmpty()) {
        m_configArea->hide();
        return;
    }
    for (const ConfigRowChoice& choice : rows) {
        // A Single row gets its one value and a Multiple row gets its ticked positions; a row of
        // any other selection model is shown without a choice.
        const int index = cxvrtclgrdConfig->addRow(choice.row);
        if (choice.row.selModel == forms::ChoiceRow::Single)
            cxvrtclgrdConfig->setSingleValue(index, choice.single);
        else if (choice.row.selModel == forms::ChoiceRow::Multiple)
            cxvrtclgrdConfig->setTickedPositions(index, choice.positions);
    }
    // The visible height covers at most kVisibleConfigRows rows: 8 rows give the height of 5 plus
    // 2 and the rest scrolls, while 3 rows give the height of 3 plus 2.
    m_configScroll->setFixedHeight(
        forms::ConfigChoiceGrid::heightForRows(qMin(int(rows.size()), kVisibleConfigRows)) + 2);
    m_configArea->show();
    // The dialog grows by the scroll area's height so the log and memo keep their size.
    resize(width(), height() + m_configScroll->height());
}

bool TfrmPartDescLog::LoadRemarkLog(bool adding)
{
    // Viewing and adding use the same call; only adding carries the memo's text.
    const ParamText params =
        adding ? addLogParams(SearchKind, pPartID, mmoRemark->toPlainText()) : viewLogParams(SearchKind, pPartID);
    const auto reply = remote::callForForm(this, context(), kLogBusiness, params);
    // On a failed call the table, grid and memo stay as they were, and the caller keeps the draft.
    if (!reply)
        return false;
    if (adding) {
        // The reminder names the document the server answered for; without that row nobody can be told.
        MemTable document;
        SetupMemTable(document);
        RtcDataSetToMemTable(reply->dataset(1), document);
        // The remark is already saved when the form disappears during the reminder, so true is
        // returned without touching any widget.
        if (!forms::survives(this, [&] { sendReminder(document); }))
            return true;
    }
    const rpc::Table rows = reply->dataset(0);
    // An answer without fields only empties the rows, so the grid keeps its three columns.
    if (rows.fields.isEmpty())
        kbmtblPartLog.emptyTable();
    else
        RtcDataSetToMemTable(rows, kbmtblPartLog);
    grdLog->resizeRowsToContents();
    // The model's current row is kept when there is one, otherwise the first row is selected; with
    // no rows nothing is selected and the memo is cleared.
    if (kbmtblPartLog.recordCount() > 0)
        grdLog->selectRow(m_logModel->currentRow() >= 0 ? m_logModel->currentRow() : 0);
    showCurrentRemark();
    return true;
}

void TfrmPartDescLog::sendReminder(const MemTable& document)
{
    // No reminder is sent without a document row, since DocNum and DocEntry come from its first
    // row.
    if (!document.active() || document.recordCount() == 0)
        return;
    const auto reminder =
        reminderFor(SearchKind, context().remote().CorpShortName(), document.value(0, u"DocNum").toString(),
                    pPartName, document.value(0, u"DocEntry").toString());
    // When reminderFor gives nothing for this kind or document, no message is sent.
    if (!reminder)
        return;
    // The remark is saved whether or not the counterpart could be told; the log is shown all the same.
    const remote::BusinessReply reply = context().chat().HWXOutSend(
        reminder->caption, reminder->content, reminder->orderId, reminder->lever, reminder->hintUser, reminder->orderType);
    // A failed send is only logged; the caller still goes on to show the log.
    if (!reply.ok())
        qCWarning(lcPartDescLog) << "reminder not sent:" << reply.detail;
}

void TfrmPartDescLog::showCurrentRemark()
{
    // While adding, the memo holds the user's draft, which a row change must not replace.
    if (m_adding)
        return;
    const int row = m_logModel->currentRow();
    // The row is checked against the table, which may be closed or emptied by a reload, before it
    // is read.
    const bool has = kbmtblPartLog.active() && row >= 0 && row < kbmtblPartLog.recordCount();
    mmoRemark->setPlainText(has ? ParamText::restoreLineBreaks(kbmtblPartLog.value(row, u"Remark").toString())
                                : QString());
}

void TfrmPartDescLog::setAdding(bool adding)
{
    // One switch drives the mode: the memo becomes editable, cancel shows, and the add button
    // reads as save.
    m_adding = adding;
    mmoRemark->setEnabled(adding);
    btnCancel->setVisible(adding);
    btnAdd->setText(adding ? kSaveCaption : kAddCaption);
}

void TfrmPartDescLog::btnAddClick()
{
    // The first press only enters adding mode with an empty, focused memo; the second press sends.
    if (!m_adding) {
        setAdding(true);
        mmoRemark->clear();
        mmoRemark->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A blank or whitespace-only remark is not sent, and adding mode stays on.
    if (mmoRemark->toPlainText().trimmed().isEmpty())
        return;
    m_hasAppend = true;
    // The button is off during the call so the remark cannot be sent twice, then goes back to what
    // CanAdd allows.
    btnAdd->setEnabled(false);
    bool saved = false;
    // If the form is gone after the call, nothing more of it is touched.
    if (!forms::survives(this, [&] { saved = LoadRemarkLog(true); }))
        return;
    btnAdd->setEnabled(CanAdd);
    // A remark the server did not take stays in the memo, ready to be sent again.
    if (!saved)
        return;
    setAdding(false);
    // Needed because the showCurrentRemark inside LoadRemarkLog ran while m_adding was still true
    // and returned early.
    showCurrentRemark();
}

void TfrmPartDescLog::btnCancelClick()
{
    // The draft is dropped and the memo shows the selected remark again.
    setAdding(false);
    showCurrentRemark();
}

void TfrmPartDescLog::btnCloseClick()
{
    // The result tells the caller whether any remark was saved while the dialog was open.
    done(m_hasAppend ? kLogAppended : kLogViewed);
}

void TfrmPartDescLog::reject()
{
    // Escape and the window's close button come through here too, so they give the log's result
    // instead of the plain rejected code.
    btnCloseClick();
}
