#pragma once
// The box a successful registration shows: 650 × 260, centred, without border icons; its button opens the
// platform's web site in the browser and closes the box.

#include <QDialog>
#include <QUrl>

class QLabel;
class QPushButton;
namespace ui {
class UiServices;
}

class TFrmCompanyRegisterSuccess : public QDialog {
    Q_OBJECT
public:
    TFrmCompanyRegisterSuccess(ui::UiServices& services, const QUrl& webSite, QWidget* parent = nullptr);

    QLabel* lblText = nullptr;
    QPushButton* btnWebSite = nullptr;

public slots:
    void btnWebSiteClick();

private:
    ui::UiServices& m_services;
    QUrl m_webSite;
};
