/*
 * Shows a fixed-size 560×400 notice dialog whose text and caption are refreshed from DisplayText
 * and DisplayCaption each time it is shown or its window activates. Values set after construction
 * but before the run therefore still appear.
 */
#include "frame/kqPublic.Common.Information.h"

#include "frame/uBase.h"
#include "frame/uNewsDlg.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/LineSpacing.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

TFrmInformation::TFrmInformation(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmInformation"));
    setWindowTitle(QStringLiteral("系统信息"));
    // The title bar keeps only the title and a close button, with no minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(formFont(12));
    setFixedSize(560, 400);
    ui::fillBackground(this, Qt::white);

    redtMsg = serverTextPane(this, 14);
    btnClose = closeButton(this);
    btnClose->setDefault(true);

    auto* footer = new QHBoxLayout;
    footer->addStretch();
    footer->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setSpacing(10);
    layout->addWidget(redtMsg, 1);
    layout->addLayout(footer);
}

void TFrmInformation::FormActivate()
{
    // The text passes through plainDisplayText, and the line spacing is set again after each
    // setPlainText, which replaces the document.
    redtMsg->setPlainText(plainDisplayText(DisplayText));
    SetLineSpacing(redtMsg);
    if (!DisplayCaption.trimmed().isEmpty())
        setWindowTitle(DisplayCaption);
}

void TFrmInformation::showEvent(QShowEvent* event)
{
    // Filled in before the base shows the window, so the first frame already holds the text.
    FormActivate();
    QDialog::showEvent(event);
}

bool TFrmInformation::event(QEvent* event)
{
    // Refreshing again on activation means a change made while the dialog is open shows once it
    // regains the focus.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}
