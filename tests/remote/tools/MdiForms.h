#pragma once
// Small form classes for the MDI tests: a list form, a subclass of it, and an unrelated form.

#include <QWidget>

class TestListForm : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class TestDerivedListForm : public TestListForm {
    Q_OBJECT
public:
    using TestListForm::TestListForm;
};

class TestOtherForm : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};
