/*
 * Builds the widgets that the payment dialogs share, each parented to the widget passed in. The
 * results come back as plain structs of pointers, which the callers copy into their own members
 * and then wire up.
 */
#include "purchasing/payment/PaymentWidgets.h"

#include "purchasing/payment/PaymentLogic.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace payment {

QLabel* heading(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(u"font-size:14px;font-weight:bold;color:#1f4e79;"_s);
    return l;
}

QPushButton* linkButton(QWidget* parent, const QString& text, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(u"QPushButton{color:#1f78c8;text-decoration:underline;border:0;padding:2px 6px;}"_s);
    return b;
}

Channels channels(QWidget* parent, bool bill99Offered, const QString& caption)
{
    Channels c;
    // The row layout is created without a parent; the caller has to add it to one of its own
    // layouts.
    c.row = new QHBoxLayout;
    if (!caption.isEmpty())
        c.row->addWidget(new QLabel(caption, parent));
    c.alipay = new QRadioButton(text::alipay, parent);
    c.bill99 = new QRadioButton(text::bill99, parent);
    c.alipay->setChecked(true);
    // The 快钱 button is still created and added to the row when hidden, so the struct's pointer is
    // always valid; Alipay stays the checked choice.
    if (!bill99Offered)
        c.bill99->hide();
    c.row->addWidget(c.alipay);
    c.row->addWidget(c.bill99);
    c.row->addStretch();
    return c;
}

ResultPage resultPage(QWidget* parent, const QString& backText, const QString& repayText, const char* repayName)
{
    ResultPage r;
    r.page = new QWidget(parent);
    auto* grid = new QGridLayout(r.page);
    grid->addWidget(heading(r.page, text::paySucceeded), 0, 0);
    r.back = linkButton(r.page, backText, "btnBack");
    grid->addWidget(r.back, 0, 1);
    grid->addWidget(heading(r.page, text::payFailed), 1, 0);
    r.repay = linkButton(r.page, repayText, repayName);
    r.help = linkButton(r.page, text::viewHelp, "btnHelp");
    auto* links = new QHBoxLayout;
    links->addWidget(r.repay);
    links->addWidget(r.help);
    links->addStretch();
    // The repay and help links share the second cell of row 1. Column 1 takes the spare width, and
    // the empty row 2 takes the spare height, which keeps both result rows at the top.
    grid->addLayout(links, 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    return r;
}

}  // namespace payment
