/*
 * Builds the fixed-size box shown after a successful company registration: a white dialog holding
 * the success text, with a green button set on the text's last line, and the whole box centred on
 * the primary screen. The button's click hands the stored web address to the UI services and then
 * accepts the dialog.
 */
#include "company/uCompanyRegisterSuccess.h"

#include "company/CompanyRegisterLogic.h"
#include "forms/FormWidgets.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

TFrmCompanyRegisterSuccess::TFrmCompanyRegisterSuccess(ui::UiServices& services, const QUrl& webSite, QWidget* parent)
    : QDialog(parent), m_services(services), m_webSite(webSite)
{
    setObjectName(QStringLiteral("FrmCompanyRegisterSuccess"));
    setWindowTitle(companyregister::text::caption);
    // Left through its button or the title bar's close.
    ui::setTitleBarButtons(this, ui::TitleBarButtons::Close);
    // The fixed size keeps the hand-placed coordinates below inside the box.
    setFixedSize(650, 260);
    ui::fillBackground(this, Qt::white);
    QFont f = font();
    f.setPixelSize(16);
    setFont(f);

    lblText = new QLabel(ui::displayText(companyregister::text::success), this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setFont(f);
    QPalette text = lblText->palette();
    text.setColor(QPalette::WindowText, QColor(0x1f, 0x27, 0x23));
    lblText->setPalette(text);
    lblText->move(40, 50);
    // adjustSize must run before the button is placed, because the button's position is worked out
    // from the label's height.
    lblText->adjustSize();

    btnWebSite = forms::button(this, companyregister::text::moreOnWebSite, "btnWebSite");
    btnWebSite->setCursor(Qt::PointingHandCursor);
    btnWebSite->setStyleSheet(QStringLiteral(
        "QPushButton { background: #2e7d5b; color: white; border: none; border-radius: 4px; font-size: 14px; }"
        "QPushButton:hover { background: #35906a; }"));
    btnWebSite->setFixedSize(150, 30);
    // The button continues the text's last line ("…，或"), right after it.
    const QFontMetrics fm(lblText->font());
    const QString lastLine = ui::displayText(companyregister::text::success).section(QLatin1Char('\n'), -1);
    // This is the top of the text's last line: the label's top (50) plus its height, less one
    // line. For example, a 66-pixel label with 22-pixel lines gives 50 + 66 - 22 = 94.
    const int lastTop = 50 + lblText->height() - fm.height();
    // x is 12 pixels past the last line's width, but never left of 410. y centres the 30-pixel
    // button on that line: with 22-pixel lines it sits (22 - 30) / 2 = 4 pixels above the line's
    // top.
    btnWebSite->move(qMax(410, 40 + fm.horizontalAdvance(lastLine) + 12), lastTop + (fm.height() - 30) / 2);
    connect(btnWebSite, &QPushButton::clicked, this, &TFrmCompanyRegisterSuccess::btnWebSiteClick);

    // Without a primary screen the box keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFrmCompanyRegisterSuccess::btnWebSiteClick()
{
    // The address is opened first; accept then closes the box with the Accepted result.
    m_services.openUrl(m_webSite);
    accept();
}
