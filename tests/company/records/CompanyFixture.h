#pragma once
// The company's own records against the real platform server with its demo company: a logged-in client with
// the company forms registered, dialogs driven by their object names.

#include "company/CompanyOwnForms.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "server/areas/DemoIds.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace companytest {

inline const QString& kDemoCorp = server::demo::kWorkshop;

class CompanyRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        client.srv.options().demo = true;
        ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
        registerCompanyOwnForms(client.registry);
        client.ui.dialogHandler = [this](QDialog* d) {
            const auto it = handlers.find(d->objectName());
            return it == handlers.end() ? 2 : it->second(d);
        };
    }

    // Drives every dialog of this object name the forms run; dialogs without a handler are rejected.
    template <typename Form>
    void onDialog(const QString& name, std::function<int(Form*)> handler)
    {
        handlers[name] = [handler](QDialog* d) { return handler(static_cast<Form*>(d)); };
    }
    QString texts() const { return client.ui.texts().join(QStringLiteral(" | ")); }
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        return client.srv.scalar(sql, values).toString();
    }

    testsupport::LoggedInClient client;
    std::map<QString, std::function<int(QDialog*)>> handlers;
};

}  // namespace companytest
