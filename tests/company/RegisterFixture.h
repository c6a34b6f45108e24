#pragma once
// What the registration's form tests share: the region tables in a folder of the test's own, picture files, and
// a form filled with entries that pass every check.

#include "company/uCompanyRegister.h"
#include "frame/Regions.h"
#include "tests/support/FakeUiServices.h"
#include "tests/support/RegistrationSamples.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace registertest {

using namespace Qt::StringLiterals;

// The region tables as the login form writes them, and picture files, in one temporary folder.
struct RegisterFiles {
    QTemporaryDir dir;

    RegisterFiles() { regions::writeMissingTables(dir.path()); }
    QString dataPath() const { return dir.path(); }
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    QString jpeg(const QString& name, QColor colour = QColor(0x2e, 0x7d, 0x5b)) const
    {
        return write(name, testsupport::registration::sampleJpeg(80, 60, colour));
    }
};

// Loads the regions at once instead of waiting for the form's timer.
inline void loadRegions(TFrmCompanyRegister& form, const QString& dataPath)
{
    form.DataPath = dataPath;
    form.tmr1->stop();
    form.tmr1Timer();
}

// Chooses a picture through its button, the file dialog answering with the path.
inline void choose(testsupport::FakeUiServices& ui, QPushButton* button, const QString& path)
{
    ui.openFileAnswers << path;
    button->click();
}

// Entries that pass every check, and the three pictures.
inline void fillValid(TFrmCompanyRegister& form, testsupport::FakeUiServices& ui, const RegisterFiles& files)
{
    form.edtName->setText(u"广州天河示范汽车维修有限公司"_s);
    form.edtLicense->setText(u"4401062000123"_s);
    form.edtNatinTax->setText(u"440106123456789"_s);
    form.cxtxtdt1->setText(u"广州市天河区天河路100号"_s);
    form.edtLinkMan->setText(u"张明"_s);
    form.edtAreaCode->setText(u"020"_s);
    form.edtTelephone->setText(u"87654321"_s);
    form.edtExtsNum->setText(u"8001"_s);
    form.edtMobile->setText(u"13800138000"_s);
    choose(ui, form.btnLicenseImg, files.jpeg(u"licence.jpg"_s, QColor(0x20, 0x60, 0xa0)));
    choose(ui, form.btnNatinTaxImg, files.jpeg(u"tax.jpg"_s, QColor(0xa0, 0x60, 0x20)));
    choose(ui, form.btnCompanyImg, files.jpeg(u"shop.jpg"_s));
}

}  // namespace registertest
