/*
 * Shown when a catalogue search finds no part. It offers two exits, "重新查询" and "手动录入配件信息", which
 * close the dialog with kSearchAgain or kManualEntry for the caller to act on. Dismissing the
 * dialog in any other way also reports kSearchAgain.
 */
#include "enquiry/config/uSearchInfo.h"

#include "enquiry/config/PartConfigRules.h"
#include "forms/FormWidgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmSearchInfo::TFrmSearchInfo(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(QStringLiteral("FrmSearchInfo"), QStringLiteral("信息提示"), TitleBar::TitleOnly);

    auto* notice = new QLabel(QStringLiteral("系统内测期间,配件库信息正不断完善中..."), this);
    notice->setStyleSheet(QStringLiteral("color:#6B7480;"));
    auto* sorry = new QLabel(QStringLiteral("很抱歉，系统没有查找到符合条件的配件信息。"), this);
    QFont big = sorry->font();
    big.setPixelSize(16);
    big.setBold(true);
    sorry->setFont(big);
    sorry->setStyleSheet(QStringLiteral("color:#B9560B;"));

    btnSearchAgain = forms::button(this, QStringLiteral("重新查询"), "btnSearchAgain");
    btnManual = forms::button(this, QStringLiteral("手动录入配件信息"), "btnManual");
    for (QPushButton* b : {btnSearchAgain, btnManual}) {
        // With auto-default off, Enter never presses either choice by itself.
        b->setAutoDefault(false);
        b->setMinimumSize(140, 30);
    }

    auto* choices = new QGridLayout;
    choices->setHorizontalSpacing(12);
    choices->setVerticalSpacing(10);
    choices->addWidget(new QLabel(QStringLiteral("如果输入的信息不正确，请选择 ："), this), 0, 0);
    choices->addWidget(btnSearchAgain, 0, 1);
    choices->addWidget(new QLabel(QStringLiteral("如您确认输入无误，建议您选择："), this), 1, 0);
    choices->addWidget(btnManual, 1, 1);
    // The stretch in the empty third column keeps the buttons right beside their captions.
    choices->setColumnStretch(2, 1);

    auto* contact = new QLabel(partconfig::kContactLine, this);
    contact->setObjectName(QStringLiteral("lblContact"));
    contact->setStyleSheet(QStringLiteral("color:#6B7480; border-top:1px solid #DADFE5; padding-top:8px;"));

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(24, 18, 24, 16);
    main->setSpacing(12);
    main->addWidget(notice);
    main->addWidget(sorry);
    main->addLayout(choices);
    main->addWidget(contact);
    // The dialog takes exactly the size its layout asks for.
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnManual, &QPushButton::clicked, this, [this] { done(kManualEntry); });
    connect(btnSearchAgain, &QPushButton::clicked, this, [this] { done(kSearchAgain); });
    FormCreate();
}

TFrmSearchInfo::~TFrmSearchInfo() = default;

void TFrmSearchInfo::reject()
{
    // Dismissing the notice counts as choosing to search again.
    done(kSearchAgain);
}
