#pragma once
// Stand-ins for the enquiry and delivery list forms, which the dashboard and the vehicle entries open through the
// main window: each counts how often it was made and what it was asked.

#include "forms/FormRegistry.h"
#include "frame/uBase.h"

#include <QLabel>
#include <QVBoxLayout>

namespace dashboardtest {

// What the fake list forms were asked.
struct Journal {
    int enquiryListsMade = 0;
    int newEnquiries = 0;
    int deliveryListsMade = 0;
    int pendingShown = 0;
    int serviceChats = 0;
    int libraries = 0;
};

class FakeEnquiryList : public TFrmBase, public forms::IEnquiryListForm {
public:
    FakeEnquiryList(AppContext& context, Journal& journal) : TFrmBase(context), m_journal(journal)
    {
        setWindowTitle(QStringLiteral("价格管理"));
        (new QVBoxLayout(this))->addWidget(new QLabel(QStringLiteral("价格管理"), this));
        FormCreate();
        ++m_journal.enquiryListsMade;
    }
    void startCarModelEnquiry() override { ++m_journal.newEnquiries; }

private:
    Journal& m_journal;
};

class FakeDeliveryList : public TFrmBase, public forms::IDeliveryListForm {
public:
    FakeDeliveryList(AppContext& context, Journal& journal) : TFrmBase(context), m_journal(journal)
    {
        setWindowTitle(QStringLiteral("发货单管理"));
        (new QVBoxLayout(this))->addWidget(new QLabel(QStringLiteral("发货单管理"), this));
        FormCreate();
        ++m_journal.deliveryListsMade;
    }
    void showPending() override { ++m_journal.pendingShown; }

private:
    Journal& m_journal;
};

}  // namespace dashboardtest
