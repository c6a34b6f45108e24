// The floor of the start-up benchmark: a Qt Widgets program that shows one bare dialog and ends as soon as it is
// shown, as the client does with ORVANE_AUTOCLOSE_LOGIN=1.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("登录")));
    dialog.show();
    QTimer::singleShot(0, &dialog, &QDialog::accept);
    QObject::connect(&dialog, &QDialog::finished, &app, &QApplication::quit);
    return app.exec();
}
