#include "purchasing/payment/PaymentWidgets.h"

#include <QLabel>
#include <QPushButton>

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

}  // namespace payment
